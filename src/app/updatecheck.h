#pragma once

// The update component at start: asks whether a newer version is published and, if so,
// installs it. Until an update server is set up, nothing newer is ever found.
class UpdateCheck
{
public:
    virtual ~UpdateCheck() = default;
    virtual bool isNewerVersionAvailable() { return false; }
    // Returns true when the program must end so that its files can be replaced.
    virtual bool update() { return false; }
};
