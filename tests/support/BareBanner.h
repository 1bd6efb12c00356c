#pragma once
#include <functional>
#include <string>

#include "shell/Utility.h"

namespace host {
class Object;
}
class NotificationView;

namespace testing_support {

// A bare banner template under `folder`: 1000 × 250 (ratio 0.25), a surface, a button and the view
// that `addView` puts on it with its label slots, so the banner machinery is tested apart from how
// the real banners look.
void RegisterBareBanner(const std::string& folder, Utility::App app, const std::string& templateId,
                        const std::string& dataClass,
                        const std::function<NotificationView*(host::Object*)>& addView,
                        bool persistent = false);
// The empty fallback template every banner controller looks for.
void RegisterDefaultBanner(const std::string& folder);

}  // namespace testing_support
