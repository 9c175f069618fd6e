#pragma once

// The element types, for headers that only pass elements around.

#include <boost/shared_ptr.hpp>

class TZhdElem;
class TKLine;
class TKCircle;
class TKPoint;
class TKMoji;
class TKSolid;
class TKBlock;
class TKSunpou;
class TSXFSunpou;
class TElemArena;

using TZhdElemPtr = boost::shared_ptr<TZhdElem>;
using TElemArenaPtr = boost::shared_ptr<TElemArena>;
