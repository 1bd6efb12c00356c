#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace host {

// One read of an application asset. It completes at a later frame than the one it was asked in,
// with either the bytes or an error text (never both).
struct AssetRequest {
    std::string url;
    bool isDone = false;
    std::string error;
    std::vector<uint8_t> bytes;
};

// Application assets are addressed as "jar:file://" + application data path + "!/assets/" + name
// and map to files below the assets folder. Names may not leave that folder.
class Assets {
public:
    static std::string Url(const std::string& name);
    // Starts a read; the frame loop completes it at the next frame.
    static std::shared_ptr<AssetRequest> Read(const std::string& url);
    // The file a URL names, or an error text in `error` when it is not an asset URL or escapes.
    static std::string Resolve(const std::string& url, std::string& error);
    // Completes every pending read; installed into the frame loop on first use.
    static void CompletePending();
    static void Reset();
};

}  // namespace host
