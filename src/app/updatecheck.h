#pragma once

// The update component at start: asks whether a newer version is published and, if so,
// installs it. This base finds nothing newer; WebUpdate asks the clinic's update server.
class UpdateCheck
{
public:
    virtual ~UpdateCheck() = default;
    // The flag changes the working folder to the program's folder first.
    virtual bool isNewerVersionAvailable(bool changeWorkingFolder)
    {
        (void)changeWorkingFolder;
        return false;
    }
    // Returns true when the program must end so that its files can be replaced.
    virtual bool update() { return false; }
};
