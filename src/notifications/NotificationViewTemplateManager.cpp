/*
 * Loads the banner prefabs from a resource folder and finds them by app and template id. Each
 * prefab is instantiated once under an inactive holder, because its app and id can be read only
 * from the view on a live sample. Lookups read those samples, so entries and holder are always
 * replaced together, in LoadViewTemplates.
 */
#include "notifications/NotificationViewTemplateManager.h"

#include "host/Object.h"
#include "host/Resources.h"
#include "notifications/NotificationView.h"

namespace {
constexpr std::string_view kResourcesPrefix = "/Resources/";
}

NotificationViewTemplateManager::~NotificationViewTemplateManager() { DropSamples(); }

void NotificationViewTemplateManager::DropSamples() {
    if (host::Object* holder = m_holder.Get()) host::DestroyImmediate(holder);
    m_holder = nullptr;
}

void NotificationViewTemplateManager::LoadViewTemplates(const std::string& path) {
    m_viewTemplates = {};
    m_defaultViewTemplate = {};
    // Set before the path is checked, so a path without the prefix leaves the manager loaded but
    // empty.
    m_loaded = true;
    DropSamples();
    if (path.size() < kResourcesPrefix.size() ||
        path.compare(0, kResourcesPrefix.size(), kResourcesPrefix) != 0)
        return;
    std::string folder = path.substr(kResourcesPrefix.size());

    host::Object* holder = host::Object::Create("NotificationTemplates");
    // Switched off before the samples are made, so they do not wake up and act as real banners.
    holder->SetActive(false);
    m_holder = holder;
    for (const host::Prefab& prefab : host::Resources::LoadAll(std::string(kResourcesPrefix) + folder)) {
        host::Object* sample = host::Instantiate(prefab, holder);
        if (!sample) continue;
        NotificationTemplate entry{prefab, sample->GetComponent<NotificationView>(), sample};
        // The default template is kept apart and not filed under an app, so TryGetTemplate does
        // not return it.
        if (prefab.name == kDefaultTemplateName) {
            m_defaultViewTemplate = entry;
        } else if (NotificationView* view = entry.view.Get()) {
            // The app comes from the sample itself, and the range check keeps a bad value from
            // indexing outside the lists.
            Utility::App app = view->m_id.app;
            if (app >= 0 && app < Utility::COUNT) m_viewTemplates[app].push_back(entry);
        } else {
            // Without a view there is no app or id to file it under, so the sample is of no use.
            host::DestroyImmediate(sample);
        }
    }
}

bool NotificationViewTemplateManager::IsContainTemplate(Utility::App app,
                                                        const std::string& templateId) const {
    const NotificationTemplate* found = nullptr;
    return m_loaded && TryGetTemplate(app, templateId, found);
}

bool NotificationViewTemplateManager::TryGetTemplate(Utility::App app, const std::string& templateId,
                                                     const NotificationTemplate*& found) const {
    found = nullptr;
    if (app < 0 || app >= Utility::COUNT) return false;
    for (const NotificationTemplate& entry : m_viewTemplates[app]) {
        NotificationView* view = entry.view.Get();
        // The first match wins if two templates of an app share an id. The pointer handed out
        // leads into the stored list, so it must not be kept across another LoadViewTemplates.
        if (view && view->m_templateId == templateId) {
            found = &entry;
            return true;
        }
    }
    return false;
}

std::vector<NotificationTemplate> NotificationViewTemplateManager::GetTemplateList(Utility::App app) const {
    if (!m_loaded || app < 0 || app >= Utility::COUNT) return {};
    // Returns a copy, so the caller's list survives a reload, though its view references then lead
    // to destroyed samples.
    return m_viewTemplates[app];
}

std::vector<std::string> NotificationViewTemplateManager::GetTemplateOption(Utility::App app) const {
    std::vector<std::string> out;
    for (const NotificationTemplate& entry : GetTemplateList(app))
        if (NotificationView* view = entry.view.Get()) out.push_back(view->m_templateId);
    return out;
}
