// Untrusted banner lists from the ads server: reading one must end, stay in
// bounds and keep to the list's limits on any bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "InAppAds.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  VectorS<AdsData> banners;
  const bool ok = InAppAdsController::LeeLista(reinterpret_cast<const char*>(data), size,
                                               DString("http://ads.example/list/banners"), banners);
  if (banners.Count() > InAppAdsController::kMaxBanners || ok != (banners.Count() > 0)) std::abort();
  for (int i = 0; i < banners.Count(); ++i) {
    const int32_t seconds = banners.At(i)->segundos;
    if (seconds < 1 || seconds > InAppAdsController::kSegundosMax) std::abort();
  }
  return 0;
}
