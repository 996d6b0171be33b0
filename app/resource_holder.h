#pragma once

#include <functional>
#include <vector>

#include "raylib.h"

// The raylib handles a screen has loaded, each with the call that gives it back. release() gives
// them back in the order they were held, once; the destructor gives back what release() has not,
// so a screen still current when the run ends holds nothing past it. A handle is held by
// reference and released as it is then: one that was unloaded and loaded anew meanwhile is
// released once, as what it holds last. Whatever holds a member of the same object is declared
// after that member, so that it is destroyed first.
class ResourceHolder {
public:
    ResourceHolder() = default;
    ResourceHolder(const ResourceHolder&) = delete;
    ResourceHolder& operator=(const ResourceHolder&) = delete;
    ~ResourceHolder() { release(); }

    void hold(Texture2D& texture);
    void hold(RenderTexture2D& target);
    void hold(Sound& sound);
    void hold(Music& music);
    void holdPlaying(Music& music);  // stopped, then unloaded
    void release();

private:
    std::vector<std::function<void()>> releases;
};
