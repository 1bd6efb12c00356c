/*
 * Holds a process-wide list of templates under folder paths and searches it in registration order.
 */
#include "host/Resources.h"

#include "host/Object.h"

namespace host {
namespace {

struct Entry {
    std::string folder;
    Prefab prefab;
};

std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}

// "/A/B//" becomes "/A/B"; a lone "/" is kept.
std::string Trim(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

}  // namespace

Object* Instantiate(const Prefab& prefab, Object* parent) {
    return prefab.build ? prefab.build(parent) : nullptr;
}

void Resources::Register(const std::string& folder, Prefab prefab) {
    std::string f = Trim(folder);
    auto& entries = Entries();
    for (auto& e : entries) {
        if (e.folder == f && e.prefab.name == prefab.name) {
            // A repeated folder and name replaces the template in place, so its position in
            // LoadAll's result stays the same.
            e.prefab = std::move(prefab);
            return;
        }
    }
    entries.push_back({f, std::move(prefab)});
}

std::vector<Prefab> Resources::LoadAll(const std::string& folder) {
    std::string f = Trim(folder);
    std::vector<Prefab> out;
    // The added "/" makes folder "/A/B" match "/A/B/C" but not "/A/Bc".
    for (auto& e : Entries())
        if (e.folder == f || e.folder.rfind(f + "/", 0) == 0) out.push_back(e.prefab);
    return out;
}

// The result points into the list, so use it before the next Register or Clear.
const Prefab* Resources::Load(const std::string& path) {
    for (auto& e : Entries())
        if (e.folder + "/" + e.prefab.name == path) return &e.prefab;
    return nullptr;
}

void Resources::Clear() { Entries().clear(); }

}  // namespace host
