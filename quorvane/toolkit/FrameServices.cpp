// The program's one table of the main frame's services.
#include "FrameServices.h"

FrameServices& GetFrameServices() {
    static FrameServices services;
    return services;
}
