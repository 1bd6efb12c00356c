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

// What is wrong with the shipped database file at `path`, or "" when it is whole and lists
// profiles. Asked before the game begins, so that a damaged install ends the run with one line
// instead of an empty start page. Writes nothing.
std::string ShippedDatabaseProblem(const std::string& path);

}  // namespace DataBank
