/*
 * Builds a cluster record, turning its situation text into numbers in the order written: "3,7"
 * gives 3, then 7.
 */
#include "database/ClusterEntity.h"

#include "database/TextParsing.h"

namespace DataBank {

ClusterEntity::ClusterEntity(std::string id, std::string socialImpact, const std::string& sitID)
    : _id(std::move(id)), _socialImpact(std::move(socialImpact)) {
    for (const std::string& piece : Split(sitID, ',')) _sitID.push_back(ParseInt(piece));
}

}  // namespace DataBank
