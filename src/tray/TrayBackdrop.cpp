#include "tray/TrayBackdrop.h"

#include "desktop/X11.h"

#include <QGuiApplication>
#include <QScreen>

#include <xcb/xcb.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace TrayBackdrop {

std::optional<QColor> foreground(xcb_connection_t* connection, xcb_window_t manager, xcb_atom_t property)
{
    if (!connection || manager == XCB_WINDOW_NONE || property == XCB_ATOM_NONE)
        return std::nullopt;
    // Twelve cardinals, foreground first: red, green and blue of 16 bits each. Only the first
    // three are asked for, so no tray can make the answer long.
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, manager, property, XCB_ATOM_CARDINAL, 0, 3), nullptr);
    std::optional<QColor> result;
    if (reply && reply->type == XCB_ATOM_CARDINAL && reply->format == 32 &&
        xcb_get_property_value_length(reply) >= int(3 * sizeof(uint32_t))) {
        uint32_t rgb[3];
        std::memcpy(rgb, xcb_get_property_value(reply), sizeof rgb);
        result = QColor::fromRgba64(uint16_t(rgb[0]), uint16_t(rgb[1]), uint16_t(rgb[2]));
    }
    free(reply);
    return result;
}

std::optional<QColor> colourAround(const QRect& icon)
{
    xcb_connection_t* connection = X11::connection();
    xcb_screen_t* screen = connection ? X11::defaultScreen(connection) : nullptr;
    if (!screen || !icon.isValid())
        return std::nullopt;
    const qreal ratio =
        QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->devicePixelRatio() : 1;
    // One pixel out from the icon on every side, kept on the root window.
    const QRect device(int(std::lround(icon.x() * ratio)), int(std::lround(icon.y() * ratio)),
                       int(std::lround(icon.width() * ratio)), int(std::lround(icon.height() * ratio)));
    const QRect area = device.adjusted(-1, -1, 1, 1)
                           .intersected(QRect(0, 0, screen->width_in_pixels, screen->height_in_pixels));
    if (area.width() < 3 || area.height() < 3)
        return std::nullopt;
    xcb_get_image_reply_t* image = xcb_get_image_reply(
        connection,
        xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, int16_t(area.x()),
                      int16_t(area.y()), uint16_t(area.width()), uint16_t(area.height()), ~0u),
        nullptr);
    std::optional<QColor> result;
    const int length = image ? xcb_get_image_data_length(image) : 0;
    // Only the usual 24-bit colour in 32-bit pixels of this machine's byte order.
    if (image && image->depth >= 24 && length == area.width() * area.height() * 4 &&
        xcb_get_setup(connection)->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST) {
        const uint8_t* data = xcb_get_image_data(image);
        std::vector<QRgb> ring;
        for (int y = 0; y < area.height(); ++y) {
            for (int x = 0; x < area.width(); ++x) {
                if (y != 0 && y != area.height() - 1 && x != 0 && x != area.width() - 1)
                    continue;
                uint32_t pixel = 0;
                std::memcpy(&pixel, data + (y * area.width() + x) * 4, sizeof pixel);
                ring.push_back(pixel | 0xff000000u);
            }
        }
        // The middle one by lightness: a neighbour's edge or a stray line does not sway it.
        const auto middle = ring.begin() + qsizetype(ring.size() / 2);
        std::nth_element(ring.begin(), middle, ring.end(),
                         [](QRgb a, QRgb b) { return qGray(a) < qGray(b); });
        result = QColor::fromRgb(*middle);
    }
    free(image);
    return result;
}

} // namespace TrayBackdrop
