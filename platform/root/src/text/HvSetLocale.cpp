#include <root/HvSetLocale.h>

HvSetLocale::HvSetLocale() {
    static const locale_t plain = newlocale(LC_ALL_MASK, "C", nullptr);
    m_previous = uselocale(plain);
}

HvSetLocale::~HvSetLocale() { uselocale(m_previous); }
