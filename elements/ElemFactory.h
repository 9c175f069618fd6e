#pragma once

// New, default elements of the seven kinds, by archive class name (the
// drawing-file reader) or by type code (copies of existing elements). Anything
// else gives an empty pointer. An element is placed in the arena when one is
// given (a document's storage, elements/ElemArena.h), else on the heap.

#include "elements/ElemArena.h"
#include "elements/Forward.h"

#include <string>

TZhdElemPtr CreateElemByClassName(const std::string& archive_class_name, const TElemArenaPtr& arena = {});
TZhdElemPtr CreateElemByTypeCode(int type_code, const TElemArenaPtr& arena = {});
