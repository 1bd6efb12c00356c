/*
 * Turns each news item into a copy of the entry template, fills its labels at once and then finds
 * its picture by one of two routes. With a story pack loaded, the picture is read from the pack
 * within the same call; otherwise a routine fetches the file over later frames. The entries are
 * kept in newsListObject so that ClearNews can destroy them before the feed is rebuilt, possibly
 * while such a routine is still waiting.
 */
#include "apps/news/NewsOperations.h"

#include <filesystem>

#include "database/StoryPack.h"
#include "host/Assets.h"
#include "host/Instance.h"
#include "host/Log.h"
#include "host/Object.h"
#include "host/ui/Image.h"
#include "host/ui/Label.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Sprite.h"
#include "story/DbBehaviourModule.h"

namespace {

constexpr const char* kPictureFolder = "news_pic";

// Null when either the child or the component is missing, so callers can skip parts a template
// leaves out.
template <class T>
T* ComponentAt(host::Object* root, const char* path) {
    host::Object* o = root->Find(path);
    return o ? o->GetComponent<T>() : nullptr;
}

}  // namespace

std::optional<std::string> NewsOperations::IconUrl(const std::string& iconPath) {
    // The content names a picture; it must not be able to point at any other asset or file.
    namespace fs = std::filesystem;
    // Joined as text, so a leading slash in the name cannot replace the folder as it would with
    // the path operator. Normalising comes before the checks: "a/../b" becomes "news_pic/b.png"
    // and passes, while "../x" becomes "x.png", whose first part is no longer the folder, and is
    // refused.
    fs::path name = fs::path(std::string(kPictureFolder) + "/" + iconPath + ".png").lexically_normal();
    auto first = name.begin();
    if (first == name.end() || *first != kPictureFolder || ++first == name.end()) return std::nullopt;
    for (const auto& part : name)
        if (part == "..") return std::nullopt;
    return host::Assets::Url(name.generic_string());
}

void NewsOperations::UpdateNewsUI(const std::string& title, const std::string& desc,
                                  const std::string& iconPath, const std::string& date) {
    host::Object* entry =
        host::Instantiate(contents, contentContainer ? contentContainer->gameObject() : nullptr);
    if (!entry) return;  // a scene without the template
    entry->SetActive(true);
    // Each new entry goes above the earlier ones, so callers must add the oldest first: adding A,
    // B, C shows C, B, A.
    entry->SetAsFirstSibling();
    newsListObject.push_back(entry);

    if (auto* label = ComponentAt<host::Label>(entry, "Title and Icon/Title/TitleFill"))
        label->SetText(title);
    if (auto* label = ComponentAt<host::Label>(entry, "Description")) label->SetText(desc);
    if (auto* label = ComponentAt<host::Label>(entry, "Title and Icon/Date")) {
        label->SetText(date);
        label->gameObject()->SetActive(!date.empty());
    }
    auto* icon = ComponentAt<host::Image>(entry, "Title and Icon/IconContainer/Icon");

    // A story pack's pictures are rows of the pack, never files.
    if (const DbBehaviourModule* db = host::Find<DbBehaviourModule>(); db && !db->StoryPackPath().empty()) {
        // Returns even when the pack lacks the picture; there is no fallback to the news_pic/
        // folder.
        SetPackIcon(db->StoryPackPath(), iconPath, icon);
        return;
    }
    std::optional<std::string> url = IconUrl(iconPath);
    if (!url) {
        host::Log::Error("News picture name leaves " + std::string(kPictureFolder) + "/: " + iconPath);
        return;
    }
    // The routine gets Refs instead of raw pointers because ClearNews may destroy the entry before
    // the picture arrives.
    StartRoutine(loadIcon(*url, host::Ref<host::Image>(icon), host::Ref<host::Object>(entry)));
}

void NewsOperations::SetPackIcon(const std::string& pack, const std::string& name, host::Image* icon) {
    host::SpritePtr picture;
    // The .svg is looked up only when the pack has no .png of that name; a .png that is present
    // but does not decode ends in the error below.
    if (auto png = database::PackPictureBytes(pack, name + ".png"))
        picture = host::Sprite::LoadImage(*png);
    else if (auto svg = database::PackPictureBytes(pack, name + ".svg"))
        picture = host::Sprite::FromSvg(std::string(svg->begin(), svg->end()), "pack:" + name);
    if (!picture) {
        host::Log::Error("News picture not in the story pack: " + name);
        return;
    }
    host::Log::Info("Tex Loaded");
    if (icon) icon->SetSprite(picture);
}

void NewsOperations::ClearNews() {
    for (auto it = newsListObject.rbegin(); it != newsListObject.rend(); ++it) host::DestroyImmediate(*it);
    // The pointers are dead after the loop; leaving them would make the next clearing destroy them
    // again.
    newsListObject.clear();
}

// The path is taken by value because the routine outlives the call that starts it: a reference to
// the caller's local URL would dangle after the first wait.
host::Routine NewsOperations::loadIcon(std::string path, host::Ref<host::Image> iconFill,
                                       host::Ref<host::Object> newContent) {
    std::shared_ptr<host::AssetRequest> fetch = host::Assets::Read(path);
    while (!fetch->isDone) co_await host::NextFrame();

    if (fetch->error.empty())
        host::Log::Info("Tex yet Loaded " + fetch->error);
    else
        host::Log::Error("Tex yet Loaded " + fetch->error);
    if (!fetch->error.empty()) co_return;

    host::SpritePtr picture = host::Sprite::LoadImage(fetch->bytes);
    if (!picture) {
        host::Log::Error("News picture is not a PNG image: " + path);
        co_return;
    }
    host::Log::Info("Tex Loaded");
    // The entry may have been cleared away while the picture was on its way.
    if (host::Image* icon = iconFill.Get()) icon->SetSprite(picture);
    if (host::Object* entry = newContent.Get()) entry->SetActive(true);
}
