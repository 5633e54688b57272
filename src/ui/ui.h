// The window layer: include this to use forms, controls, control arrays and the runtime.
#pragma once

#include "ui/backend.h"
#include "ui/control.h"
#include "ui/control_array.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/form_table.h"
#include "ui/runtime.h"
#include "ui/tab_order.h"
#include "ui/types.h"
