#pragma once
#include <memory>
#include <string>

#include "host/Assets.h"
#include "host/Routine.h"

namespace DataBank {

// Reads the database shipped among the assets (`name`) into `read`, logging that the read starts,
// its error text and the number of bytes it gave. `read` must outlive the routine: await it from
// the routine that owns it.
host::Routine ReadShippedDatabase(std::string name, std::shared_ptr<host::AssetRequest>& read);

}  // namespace DataBank
