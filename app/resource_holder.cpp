/*
 * For each handle held, stores a closure that captures it by reference and calls its raylib
 * unload.
 */
#include "app/resource_holder.h"

void ResourceHolder::hold(Texture2D& texture) {
    releases.emplace_back([&texture] { UnloadTexture(texture); });
}

void ResourceHolder::hold(RenderTexture2D& target) {
    releases.emplace_back([&target] { UnloadRenderTexture(target); });
}

void ResourceHolder::hold(Sound& sound) {
    releases.emplace_back([&sound] { UnloadSound(sound); });
}

void ResourceHolder::hold(Music& music) {
    releases.emplace_back([&music] { UnloadMusicStream(music); });
}

void ResourceHolder::holdPlaying(Music& music) {
    releases.emplace_back([&music] {
        StopMusicStream(music);
        // Playback is stopped before the stream is unloaded.
        UnloadMusicStream(music);
    });
}

void ResourceHolder::release() {
    for (const std::function<void()>& giveBack : releases) {
        giveBack();
    }
    // Clearing afterwards makes a repeated release, such as the destructor's, do nothing.
    releases.clear();
}
