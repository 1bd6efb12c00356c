/*
 * Coroutine that starts an asset read, hands the request to the caller and suspends until it
 * completes.
 */
#include "database/ShippedDatabase.h"

#include "host/Log.h"

namespace DataBank {

host::Routine ReadShippedDatabase(std::string name, std::shared_ptr<host::AssetRequest>& read) {
    const std::string url = host::Assets::Url(name);
    host::Log::Info("Start Loading");
    read = host::Assets::Read(url);
    // The predicate's own share keeps the request alive throughout the wait.
    auto readDone = [request = read] { return request->isDone; };
    co_await host::WaitUntil(readDone);

    if (read->error.empty())
        host::Log::Info(read->error);
    else
        host::Log::Error(read->error);
    host::Log::Info("Loaded DB: " + std::to_string(read->bytes.size()));
}

}  // namespace DataBank
