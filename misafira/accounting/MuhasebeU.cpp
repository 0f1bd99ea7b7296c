#include "misafira/accounting/MuhasebeU.h"

#include "misafira/accounting/MuhasebeKurallariU.h"
#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/D_GenelU.h"

namespace Muhasebe {

void MuhasebeKaydet() {
  // The rules the data module's posting routines forward to.
  MuhasebeKurallariKaydet(std::make_shared<TMuhasebeKurallariA>());
}

} // namespace Muhasebe
