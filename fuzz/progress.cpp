// The progress file (StateLoading.json): any text is read or refused with an exception, and what
// was read is written back as a text that reads the same.
#include <cstdint>
#include <exception>
#include <optional>
#include <string>

#include "Expect.h"
#include "story/StateLoadingModule.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using Progress = StateLoadingModule::StateLoadingObject;
    std::optional<Progress> read;
    try {
        read = Progress::FromJson(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const std::exception&) {
        return 0;  // refused: the game sets the file aside
    }
    const std::string written = read->ToJson();
    std::optional<Progress> again;
    try {
        again = Progress::FromJson(written);
    } catch (const std::exception&) {
        Expect(false, "a written progress file reads back");
    }
    Expect(again->AppExeIdList == read->AppExeIdList, "a written progress file reads back the same entries");
    Expect(again->ToJson() == written, "writing is stable");
    return 0;
}
