/*
 * Shows the victory text centred on a frame cleared to colour 3.
 */
#include "src/TheEnd.h"

#include "morv/FrameBuffer.h"
#include "src/Assets.h"
#include "src/shared/Utils.h"

TheEnd::TheEnd(morv::MORV& console) : State(console) {}

void TheEnd::render(morv::FrameBuffer& frameBuffer) {
    frameBuffer.clear(3);
    Utils::text_shadow(frameBuffer, Assets::font(morv), u"!!! ПОБЕДА !!!",
                       frameBuffer.width() * 0.5, frameBuffer.height() * 0.5, 0.5, 0.5);
}
