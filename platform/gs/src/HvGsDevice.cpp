/*
 * Keeps the views of a device and the settings they are drawn with, and clears the valid flag when
 * these change. Two lists serve different ends: m_views owns the added views in drawing order,
 * while m_createdViews holds plain pointers to all living views that point back here. A view takes
 * itself off the second list when it is destroyed, and a device that goes first clears the back
 * pointers.
 */
#include <gs/HvGsDevice.h>
#include <root/HvError.h>

HvGsDevice::HvGsDevice() : m_context(HvGiContext::createObject()) {
    // An int, because an eight-bit counter would wrap at 255 and never end the loop.
    for (int index = 0; index <= UINT8_MAX; ++index) {
        m_palette.append(HvCmEntityColor::fromIndex(static_cast<std::uint8_t>(index)).colorRef());
    }
}

HvGsDevice::~HvGsDevice() {
    for (HvGsView* view : m_createdViews) view->m_device = nullptr;
}

HvGsViewPtr HvGsDevice::createView() {
    HvGsViewPtr view = makeDeviceView();
    if (view) {
        m_createdViews.push_back(view);
        view->m_device = this;
    }
    return view;
}

void HvGsDevice::addView(HvGsView* view) {
    if (!view || view->device() != this || std::ranges::count(m_views, view, &HvGsViewPtr::get) > 0) {
        throw HvError(eInvalidInput);
    }
    m_views.append(view);
    invalidate();
}

bool HvGsDevice::eraseView(HvGsView* view) {
    const auto found = std::ranges::find(m_views, view, &HvGsViewPtr::get);
    // An erased view still belongs to this device, and can be added again.
    if (found == m_views.end()) return false;
    m_views.removeAt(found - m_views.begin());
    invalidate();
    return true;
}

void HvGsDevice::onSize(const HvGsDCRect& outputRect) {
    const auto [low, high] = outputRect.normalized();
    // Subtracted in 64 bits, since the extremes of 32 bits are further apart than an int32 can
    // hold. The limit also keeps width() and height() from overflowing.
    if (std::int64_t{high.x} - low.x > INT32_MAX || std::int64_t{high.y} - low.y > INT32_MAX)
        throw HvError(eOutOfRange);
    // Stored as given, because the order of the corners tells which way the axes run.
    if (std::exchange(m_outputRect, outputRect) != outputRect) invalidate();
}

void HvGsDevice::setBackgroundColor(HvColorRef color) {
    if (std::exchange(m_background, color) != color) invalidate();
}

void HvGsDevice::setLogicalPalette(const HvArray<HvColorRef>& palette) {
    if (palette.empty()) throw HvError(eInvalidInput);
    m_palette = palette;
    invalidate();
}

void HvGsDevice::setUserGiContext(HvGiContext* context) {
    m_context = context ? HvGiContextPtr(context) : HvGiContext::createObject();
    invalidate();
}

void HvGsDevice::getSnapShot(HvGiRasterImagePtr&, const HvGsDCRect&) { throw HvError(eNotImplemented); }

void HvGsDevice::drawViews() {
    // A copy, so that a view added or erased during drawing does not disturb the loop.
    const HvArray<HvGsViewPtr> views = m_views;
    for (const HvGsViewPtr& view : views) view->vectorize();
    m_isValid = true;
}
