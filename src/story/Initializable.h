#pragma once

// Engine components that the Initializer starts, in its configured order.
class Initializable {
public:
    virtual ~Initializable() = default;
    virtual void Init() = 0;
};
