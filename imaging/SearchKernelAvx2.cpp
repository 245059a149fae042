// The search's inner loop for machines with AVX2 (eight lanes at once),
// compiled with -mavx2 and no FMA: the same steps as SearchKernel.cpp's.
#include "imaging/SearchKernelBody.h"

namespace imaging {

void sumDistancesAvx2(const SearchReach<4>& reach, SearchLanes<4>& lanes) { sumDistancesBody(reach, lanes); }
void sumDistancesAvx2(const SearchReach<8>& reach, SearchLanes<8>& lanes) { sumDistancesBody(reach, lanes); }
void sumDistancesAvx2(const SearchReach<16>& reach, SearchLanes<16>& lanes) { sumDistancesBody(reach, lanes); }
void sumDistancesAvx2(const SearchReach<72>& reach, SearchLanes<72>& lanes) { sumDistancesBody(reach, lanes); }

}  // namespace imaging
