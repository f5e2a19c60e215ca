#include "views/LanguageChoice.h"

#include "base/Settings.h"
#include "base/Translations.h"
#include "views/AppMenu.h"
#include "views/CapsuleButton.h"
#include "views/Theme.h"

#include <QActionGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>

#include <cmath>

LanguageChoice::LanguageChoice(QWidget* parent)
    : QWidget(parent)
    , m_label(new QLabel(this))
    , m_button(new CapsuleButton(Theme::tabs.button, this))
    , m_menu(new QMenu(this))
{
    m_label->setFont(Theme::font(Theme::controlFontSize));
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, Theme::white);
    m_label->setPalette(palette);
    AppMenu::applyStyle(*m_menu);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(int(std::round(Theme::tabs.button.spacing)));
    row->addWidget(m_label, 0, Qt::AlignVCenter);
    row->addSpacing(int(std::round(Theme::controlSpacing)));
    row->addWidget(m_button, 0, Qt::AlignVCenter);
    row->addStretch(1);
    connect(m_button, &QAbstractButton::clicked, this, &LanguageChoice::openMenu);
    retranslate();
}

QString LanguageChoice::nativeName(const QString& language)
{
    // Qt names bare "en" after its default territory ("American English").
    if (language == u"en")
        return QStringLiteral("English");
    const QLocale locale(language);
    QString name = locale.nativeLanguageName();
    if (name.isEmpty())
        return language;
    name[0] = name[0].toUpper();
    if (language.contains(u'_'))
        name += QStringLiteral(" (%1)").arg(locale.nativeTerritoryName());
    return name;
}

void LanguageChoice::pick(const QString& language)
{
    Settings::setLanguage(language);
    Translations::apply(language);
}

void LanguageChoice::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void LanguageChoice::retranslate()
{
    m_label->setText(tr("Language"));
    const QString chosen = Settings::language();
    //: The language choice that follows the desktop's; %1 is the language that gives now.
    const QString system = tr("System (%1)").arg(nativeName(Translations::current()));
    const QString shown = chosen.isEmpty() ? system : nativeName(chosen);
    const Theme::TabStyle& st = Theme::tabs;
    m_button->setParts({CapsuleButton::Part::textPart(
        shown, Theme::font(st.button.fontSize, Theme::Weight::semibold), st.textSelected)});
    m_button->setBackground(st.faceSelected);
    m_button->updateGeometry();
    m_button->setAccessibleName(tr("Language: %1").arg(shown));
    m_menu->setAccessibleName(tr("Languages"));

    // Rebuilt each time, so the names and the check follow the language in force.
    m_menu->clear();
    auto* group = new QActionGroup(m_menu);
    const auto add = [&](const QString& text, const QString& language) {
        QAction* action = m_menu->addAction(text);
        action->setCheckable(true);
        action->setChecked(language == chosen);
        group->addAction(action);
        connect(action, &QAction::triggered, this, [this, language] { pick(language); });
    };
    add(tr("System"), QString());
    m_menu->addSeparator();
    for (const QString& language : Translations::shipped())
        add(nativeName(language), language);
    updateGeometry();
}

void LanguageChoice::openMenu()
{
    if (m_menu->isVisible())
        return;
    // Under the button, from its leading edge.
    const int x = isRightToLeft() ? m_button->width() - m_menu->sizeHint().width() : 0;
    m_menu->popup(m_button->mapToGlobal(QPoint(x, m_button->height())));
    for (QAction* action : m_menu->actions()) {
        if (action->isChecked()) {
            m_menu->setActiveAction(action);
            break;
        }
    }
}
