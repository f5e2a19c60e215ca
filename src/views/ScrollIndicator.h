#pragma once

#include <QWidget>

// A thin thumb beside a scrolled area that says which part of it shows; nothing while the whole
// of it shows. The pointer goes through it.
class ScrollIndicator : public QWidget {
    Q_OBJECT

public:
    static constexpr double thickness = 3;

    explicit ScrollIndicator(QWidget* parent = nullptr);

    // `offset` of at most `maximum`, with `page` of the content in sight.
    void setPosition(int offset, int maximum, int page);
    // The thumb in the indicator's coordinates; empty when nothing scrolls.
    QRectF thumb() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_offset = 0;
    int m_maximum = 0;
    int m_page = 0;
};
