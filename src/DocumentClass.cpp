/*
 * Attaches the document object before booting it, because boot needs it on the stage.
 */
#include "src/DocumentClass.h"

#include "kit/Event.h"

std::shared_ptr<DocumentClass> DocumentClass::create(kit::DisplayObjectContainer& container) {
    // Not make_shared: the constructor is private.
    std::shared_ptr<DocumentClass> document(new DocumentClass());
    container.addChild(document);
    document->boot();
    // Dispatched after boot, so any listener added during boot would receive it.
    document->dispatchEvent(kit::Event(kit::Event::ADDED_TO_STAGE, false, false));
    return document;
}
