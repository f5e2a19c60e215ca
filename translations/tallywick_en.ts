<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>QGuiApplication</name>
    <message>
        <source>QT_LAYOUT_DIRECTION</source>
        <extracomment>Not words: write RTL for a language written right to left, LTR otherwise.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
