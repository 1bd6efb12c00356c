#pragma once
#include <array>
#include <string>
#include <vector>

#include "host/Prefab.h"
#include "host/Ref.h"
#include "shell/Utility.h"

namespace host {
class Object;
}
class NotificationView;

// One banner template: the resource it is copied from, and one inactive sample of it whose view
// can be read (app, template id, data class) without a banner on screen.
struct NotificationTemplate {
    host::Prefab prefab;
    host::Ref<NotificationView> view;
    host::Ref<host::Object> sample;
    explicit operator bool() const { return bool(prefab); }
};

// The library of banner templates, loaded from a folder of the resources area.
class NotificationViewTemplateManager {
public:
    static constexpr const char* kDefaultTemplateName = "DefaultNotificationView";

    ~NotificationViewTemplateManager();

    const NotificationTemplate& DefaultViewTemplate() const { return m_defaultViewTemplate; }
    const std::array<std::vector<NotificationTemplate>, Utility::COUNT>* ViewTemplates() const {
        return m_loaded ? &m_viewTemplates : nullptr;
    }

    // `path` is "/Resources/" + the folder; anything shorter or elsewhere loads nothing.
    void LoadViewTemplates(const std::string& path);
    bool IsContainTemplate(Utility::App app, const std::string& templateId) const;
    bool TryGetTemplate(Utility::App app, const std::string& templateId,
                        const NotificationTemplate*& found) const;
    std::vector<NotificationTemplate> GetTemplateList(Utility::App app) const;
    std::vector<std::string> GetTemplateOption(Utility::App app) const;

    // The inactive object the samples live under (so nothing in them runs or draws).
    host::Object* SampleHolder() const { return m_holder.Get(); }

private:
    void DropSamples();

    NotificationTemplate m_defaultViewTemplate;
    std::array<std::vector<NotificationTemplate>, Utility::COUNT> m_viewTemplates;
    bool m_loaded = false;
    host::Ref<host::Object> m_holder;
};
