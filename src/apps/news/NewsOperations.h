#pragma once
#include <optional>
#include <string>
#include <vector>

#include "host/Component.h"
#include "host/Prefab.h"
#include "host/Ref.h"

namespace host {
class Image;
class Object;
class RectTransform;
}  // namespace host

// Builds the feed: one entry per item, newest at the top, each with its picture read from the
// application's news_pic/ folder.
class NewsOperations : public host::Component {
public:
    // Set in the scene: the entry template, with the children "Title and Icon/Title/TitleFill"
    // (a label), "Title and Icon/IconContainer/Icon" (an image) and "Description" (a label).
    host::Prefab contents;
    host::RectTransform* contentContainer = nullptr;

    // The entries shown, in the order they were added (so the last is the top one).
    std::vector<host::Object*> newsListObject;

    // Adds one entry as the container's first child and starts reading its picture. `date`, the
    // item's story date, goes to a "Title and Icon/Date" label when the template has one.
    void UpdateNewsUI(const std::string& title, const std::string& desc, const std::string& iconPath,
                      const std::string& date = {});
    // Destroys every entry, the last first.
    void ClearNews();
    // Reads the picture at the asset URL into the entry's icon. A picture that cannot be read or
    // decoded leaves the icon empty, with the reason in the log; the entry stays.
    host::Routine loadIcon(std::string path, host::Ref<host::Image> iconFill,
                           host::Ref<host::Object> newContent);

    // Shows the picture `name` of the story pack at `pack` (its .png, else its .svg) in `icon`; a
    // picture the pack lacks leaves the icon empty, with the reason in the log.
    static void SetPackIcon(const std::string& pack, const std::string& name, host::Image* icon);

    // The asset URL of a picture name, or none for a name that would reach outside news_pic/.
    static std::optional<std::string> IconUrl(const std::string& iconPath);
};
