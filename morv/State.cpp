/*
 * Builds one console screen and runs its per-frame work. The constructor asks the console's BIOS
 * for a mixer, links that mixer to the console's audio buffer cache and sizes the frame buffer to
 * the console. update and render walk the update and render lists in order. add and remove edit
 * those lists, and an item may edit them while a walk is running.
 */
#include "morv/State.h"

#include "morv/Error.h"
#include "morv/MORV.h"
#include "morv/Rom.h"
#include "morv/audio/AudioMixer.h"
#include "morv/bios/BIOS.h"

#include <algorithm>

namespace morv {

namespace {

// A null mixer from the BIOS is raised as NO_AUDIO_MIXER, so a State is never built without one.
std::unique_ptr<audio::AudioMixer> createMixer(MORV& console) {
    std::unique_ptr<audio::AudioMixer> mixer = console.bios->createAudioMixer();
    if (!mixer) {
        throw Error(bios::BIOS::NO_AUDIO_MIXER);
    }
    mixer->audioBufferCache = console.audioBufferCache.get();
    return mixer;
}

// Only the first equal element goes: an item added twice needs two removals, and an absent item
// changes nothing.
void eraseFirst(std::vector<AnyObject>& list, const AnyObject& item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) {
        list.erase(it);
    }
}

} // namespace

State::State(MORV& console)
    : morv(console), audio(createMixer(console)), frameBuffer(console.width(), console.height()),
      clearColorIndex(console.rom->palette.darkest()) {}

State::~State() = default;

void State::update(double dt) {
    for (size_t i = 0; i < updateList.size(); ++i) {
        const AnyObject item = updateList[i]; // held: the item may remove itself
        item.update(dt);
    }
}

void State::render(FrameBuffer& target) {
    if (clearColorIndex) {
        target.fill(*clearColorIndex);
    }
    for (size_t i = 0; i < renderList.size(); ++i) {
        const AnyObject item = renderList[i];
        item.render(target);
    }
}

void State::add(const AnyObject& both, const AnyObject& updateItem, const AnyObject& renderItem) {
    if (both) {
        updateList.push_back(both);
        renderList.push_back(both);
    } else if (updateItem) {
        updateList.push_back(updateItem);
    } else if (renderItem) {
        renderList.push_back(renderItem);
    }
}

void State::remove(const AnyObject& both, const AnyObject& updateItem,
                   const AnyObject& renderItem) {
    if (both) {
        eraseFirst(updateList, both);
        eraseFirst(renderList, both);
    } else if (updateItem) {
        eraseFirst(updateList, updateItem);
    } else if (renderItem) {
        eraseFirst(renderList, renderItem);
    }
}

} // namespace morv
