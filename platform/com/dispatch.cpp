/*
 * Releases an exception record's strings and zeroes it, leaving no dangling pointers.
 */
#include "dispatch.h"

namespace com {

void ClearExcepInfo(EXCEPINFO* info) {
    SysFreeString(info->bstrSource);
    SysFreeString(info->bstrDescription);
    SysFreeString(info->bstrHelpFile);
    *info = EXCEPINFO{};
}

}  // namespace com
