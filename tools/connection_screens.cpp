// The client core's connection screens are named only by templates: including their headers
// registers them with the program that links this file.
#include "core/connection/connect_dialog.h"
#include "core/connection/disconnect_dialog.h"
#include "core/connection/disconnect_watcher.h"
#include "core/connection/network_state_icon.h"
