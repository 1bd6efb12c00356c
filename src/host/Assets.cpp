/*
 * Serves asset reads asynchronously from local files. Read only queues a request and returns it;
 * CompletePending, called by the frame loop, later resolves the address, loads the file and marks
 * the request done. The caller and the queue share the request, so it stays alive even if the
 * caller drops it.
 */
#include "host/Assets.h"

#include <filesystem>

#include "host/Storage.h"
#include "host/Time.h"
#include "host/World.h"

namespace fs = std::filesystem;

namespace host {
namespace {

struct Pending {
    std::shared_ptr<AssetRequest> request;
    uint64_t frame;
};

struct AssetState {
    std::vector<Pending> pending;
    bool hooked = false;
};

AssetState& State() {
    static AssetState s;
    return s;
}

const std::string kScheme = "jar:file://";
const std::string kMarker = "!/assets/";

}  // namespace

std::string Assets::Url(const std::string& name) { return kScheme + Storage::AppDataPath() + kMarker + name; }

std::string Assets::Resolve(const std::string& url, std::string& error) {
    error.clear();
    std::string prefix = kScheme + Storage::AppDataPath() + kMarker;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    if (url.rfind(prefix, 0) != 0) {
        error = "Not an application asset address: " + url;
        return {};
    }
    // Normalising first exposes hidden climbs: "a/../b" becomes "b" and is accepted, while
    // "a/../../b" becomes "../b" and is refused. An absolute name must be refused too, because the
    // / operator below would let it replace the data path.
    fs::path name = fs::path(url.substr(prefix.size())).lexically_normal();
    if (name.empty() || name.is_absolute() || *name.begin() == "..") {
        error = "Asset name leaves the assets folder: " + url;
        return {};
    }
    return (fs::path(Storage::AppDataPath()) / name).string();
}

std::shared_ptr<AssetRequest> Assets::Read(const std::string& url) {
    AssetState& s = State();
    if (!s.hooked) {
        s.hooked = true;
        World::Get().beforeRoutines.push_back([] { CompletePending(); });
    }
    auto request = std::make_shared<AssetRequest>();
    request->url = url;
    s.pending.push_back({request, Time::frameCount});
    return request;
}

void Assets::CompletePending() {
    AssetState& s = State();
    std::vector<Pending> later;
    for (auto& p : s.pending) {
        // A request made in frame 10 is held back while frameCount is 10 and completed once it
        // reaches 11.
        if (p.frame >= Time::frameCount) {
            later.push_back(p);
            continue;
        }
        auto& r = *p.request;
        std::string path = Resolve(r.url, r.error);
        if (r.error.empty()) {
            if (!Storage::Exists(path)) {
                r.error = "File not found: " + path;
            } else {
                try {
                    r.bytes = Storage::ReadAllBytes(path);
                } catch (const std::exception& e) {
                    r.error = e.what();
                }
            }
        }
        // Set on failure as well, so a caller that waits for isDone must then look at error.
        r.isDone = true;
    }
    s.pending = std::move(later);
}

// Dropped requests never become done. Clearing hooked makes the next Read register the callback
// again.
void Assets::Reset() {
    State().pending.clear();
    State().hooked = false;
}

}  // namespace host
