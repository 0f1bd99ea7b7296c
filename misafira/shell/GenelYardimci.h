#pragma once
// What the sources of unit Genel share among themselves: the program's general component
// and data module, each an error when the program has not made it yet.
class TDkZenvaraGenelCmp;
class TD_Genel;

namespace Genel::Ic {

TDkZenvaraGenelCmp *GenelBilesen();
TD_Genel *VeriModulu();

} // namespace Genel::Ic
