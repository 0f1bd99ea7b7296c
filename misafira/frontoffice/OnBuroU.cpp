#include "misafira/frontoffice/OnBuroU.h"

namespace OnBuro {

void OnBuroKaydet() {}

} // namespace OnBuro
