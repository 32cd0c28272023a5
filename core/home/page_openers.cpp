/*
 * Keeps the program's single opener table in a function-local static, built on the first call and
 * shared by every later caller.
 */
#include "page_openers.h"

namespace home {

PageOpeners& HomeOpeners() {
    static PageOpeners openers;
    return openers;
}

}  // namespace home
