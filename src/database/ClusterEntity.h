#pragma once
#include <string>
#include <vector>

namespace DataBank {

// One row of Cluster with its situation list parsed.
class ClusterEntity {
public:
    std::string _id;
    std::string _socialImpact;
    std::vector<int> _sitID;

    ClusterEntity() = default;
    // Throws when a piece of the comma-separated sitID is not a decimal integer.
    ClusterEntity(std::string id, std::string socialImpact, const std::string& sitID);
};

}  // namespace DataBank
