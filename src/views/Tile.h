#pragma once

#include "graph/Post.h"
#include "thumbnails/Thumbnails.h"
#include "views/PostFigures.h"
#include "views/Theme.h"

#include <QImage>
#include <QWidget>

// One post of the grid: its picture (or demo colours, or a dark face), main number, skip rate,
// a badge when it is far from typical, and a ring while it is the hovered post. The whole
// rectangle takes hover and clicks, which it reports to the grid; the grid tells when the pointer
// leaves.
class Tile : public QWidget {
    Q_OBJECT

public:
    static constexpr double aspectRatio = 0.8; // width to height, 4 by 5

    explicit Tile(QWidget* parent = nullptr);

    // The picture is decoded from its bytes only when the tile must draw it: a face kept from an
    // earlier decoding (see faceBuilds) needs none.
    void setContent(const Post& post, const Thumbnails::Picture& picture,
                    const PostFigures::Standing& standing, bool isFocused);
    void setContent(const Post& post, const QImage& image, const PostFigures::Standing& standing,
                    bool isFocused);
    // Whether the tile holds decoded pixels of a picture.
    bool hasPicture() const { return !m_image.isNull(); }
    const Post& post() const { return m_post; }
    double multiple() const { return m_standing.multiple; }
    const PostFigures::Standing& standing() const { return m_standing; }
    bool isFocused() const { return m_isFocused; }

    // What the corners say, for tests: "48K", "35% skip", "2.3×" (empty when absent).
    QString numberText() const;
    QString skipText() const;
    QString badgeText() const;
    // The badge's capsule in the tile's coordinates; empty without a badge.
    QRectF badgeRect() const;

    // How many times any tile has drawn its face (picture, rounded edge and shade) to keep it: once
    // per picture, size, device pixel ratio, text size and place on the device, at its second paint.
    static int faceBuilds();

Q_SIGNALS:
    void entered(const Post& post);
    void clicked(const Post& post);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void paintPicture(QPainter& painter, const QRectF& bounds) const;
    const QImage& pixels() const;
    void paintFace(QPainter& painter) const;
    // The face kept for where and how the painter paints, null to paint it live.
    QImage cachedFace(const QPainter& painter) const;
    void paintBadge(QPainter& painter) const;

    Post m_post;
    // Mutable: decoded on the first paint that needs the pixels.
    Thumbnails::Picture m_picture;
    mutable QImage m_image;
    mutable bool m_decoded = false; // m_image is all m_picture gives, perhaps nothing
    PostFigures::Standing m_standing;
    bool m_isFocused = false;
    bool m_pressed = false;
    Theme::Label m_numberLabel;
    Theme::Label m_skipLabel;
    Theme::Label m_badgeLabel;
};
