/*
 * Edits the list of unfinished nodes in memory and converts it to and from JSON text. Nothing here
 * touches storage: StateLoadingModule changes the list, then saves it and writes the text out.
 * Reading is strict about types and ranges and reports damage by throwing, which loadData catches
 * to set the file aside.
 */
#include "story/StateLoadingModule.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

// The progress file's text on its own, so it can be read and tested without a world.

using Json = nlohmann::ordered_json;

void StateLoadingModule::StateLoadingObject::AddAppExe(const std::string& appExeId, int sitId,
                                                       int clusterId) {
    for (const auto& e : AppExeIdList)
        if (e.AppExeId == appExeId) return;
    AppExeIdList.emplace_back(appExeId, sitId, clusterId);
}

void StateLoadingModule::StateLoadingObject::RemoveAppExe(const std::string& appExeId) {
    auto it = std::find_if(AppExeIdList.begin(), AppExeIdList.end(),
                           [&](const SerializedAppExe& e) { return e.AppExeId == appExeId; });
    // An id that is not listed leaves the list as it is, so removing twice does no harm.
    if (it != AppExeIdList.end()) AppExeIdList.erase(it);
}

std::string StateLoadingModule::StateLoadingObject::ToJson() const {
    Json list = Json::array();
    for (const auto& e : AppExeIdList)
        list.push_back(Json{{"AppExeId", e.AppExeId}, {"SitId", e.SitId}, {"ClusterId", e.ClusterId}});
    Json root = Json::object();
    root["AppExeIdList"] = std::move(list);
    // The indent of -1 keeps the text on one line. The replace handler turns invalid UTF-8 in an
    // id into U+FFFD; the default handler would throw and stop the write.
    return root.dump(-1, ' ', false, Json::error_handler_t::replace);
}

namespace {

int ReadInt(const Json& entry, const char* key) {
    auto it = entry.find(key);
    // A missing or null number reads as 0, the same as the field's default.
    if (it == entry.end() || it->is_null()) return 0;
    if (!it->is_number()) throw std::runtime_error(std::string(key) + " is not a number");
    // Ids are small; anything else (1e20, 2.5) is a damaged file, not a number to squeeze into an int.
    if (!it->is_number_integer()) throw std::runtime_error(std::string(key) + " is not an integer");
    // Checked while still unsigned, because the conversion below can wrap: 18446744073709551615
    // would become -1 and pass the signed range check.
    if (it->is_number_unsigned() && it->get<uint64_t>() > uint64_t(INT32_MAX))
        throw std::runtime_error(std::string(key) + " is out of range");
    const int64_t v = it->get<int64_t>();
    if (v < INT32_MIN || v > INT32_MAX) throw std::runtime_error(std::string(key) + " is out of range");
    return int(v);
}

}  // namespace

StateLoadingModule::StateLoadingObject StateLoadingModule::StateLoadingObject::FromJson(
    const std::string& text) {
    const Json root = Json::parse(text);
    if (!root.is_object()) throw std::runtime_error("not a JSON object");
    StateLoadingObject record;
    auto list = root.find("AppExeIdList");
    // An object without the list is a valid, empty record, not damage.
    if (list == root.end() || list->is_null()) return record;
    if (!list->is_array()) throw std::runtime_error("AppExeIdList is not an array");
    for (const Json& entry : *list) {
        if (!entry.is_object()) throw std::runtime_error("an AppExeIdList entry is not an object");
        SerializedAppExe e;
        if (auto id = entry.find("AppExeId"); id != entry.end() && !id->is_null()) {
            if (!id->is_string()) throw std::runtime_error("AppExeId is not a string");
            e.AppExeId = id->get<std::string>();
        }
        e.SitId = ReadInt(entry, "SitId");
        e.ClusterId = ReadInt(entry, "ClusterId");
        record.AppExeIdList.push_back(std::move(e));
    }
    return record;
}
