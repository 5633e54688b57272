// Where the 860R editor's graph is reached. That window does not exist yet, so type-3 drawing
// finds no graph and draws nothing.
#include "curves/graph.h"

namespace sonvela {

GraphView EditorGraph860R(Shared&) { return {}; }

}  // namespace sonvela
