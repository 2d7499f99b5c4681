#pragma once

// DocumentClass: the document object the application puts on the stage: it
// joins its container first, so that it is on the stage, then boots the
// console as DEZMain does.

#include "src/DEZMain.h"

#include <memory>

class DocumentClass : public DEZMain {
public:
    // Adds a new document object on top of the container's children, boots
    // it, then dispatches "addedToStage" on it (which nothing listens to).
    // The container keeps it.
    static std::shared_ptr<DocumentClass> create(kit::DisplayObjectContainer& container);

private:
    DocumentClass() = default;
};
