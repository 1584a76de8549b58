/*
 * Turns a chainage into label text through the shared kilometre form.
 */
#include "chainage_label.h"

#include "kilometre_form.h"

namespace tav::plan {

std::string chainageLabel(double chainage, int decimals)
{
    return kilometreForm(chainage, decimals);
}

}  // namespace tav::plan
