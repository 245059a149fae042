/*
 * Starts the state on penTool, whose class the header leaves undefined.
 */
#include "tools/ToolState.h"

#include "tools/PenTool.h"

ToolState::ToolState() : tool(&penTool) {}
