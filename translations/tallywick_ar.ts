<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ar">
<context>
    <name>AccessibleViews</name>
    <message>
        <source>, </source>
        <extracomment>Between the parts of a name a screen reader reads out, &quot;latest post, 12K views, …&quot;</extracomment>
        <translation>، </translation>
    </message>
    <message>
        <source>Opens the post on Instagram</source>
        <translation>يفتح المنشور على Instagram</translation>
    </message>
    <message numerus="yes">
        <source>%1, %n post(s)</source>
        <extracomment>A tab as a screen reader says it: %1 is the tab&apos;s name (&quot;posted&quot;), %n how many posts it holds.</extracomment>
        <translation>
            <numerusform>%1، لا منشورات</numerusform>
            <numerusform>%1، منشور واحد</numerusform>
            <numerusform>%1، منشوران</numerusform>
            <numerusform>%1، %n منشورات</numerusform>
            <numerusform>%1، %n منشورًا</numerusform>
            <numerusform>%1، %n منشور</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>AppMenu</name>
    <message>
        <source>Refresh now</source>
        <translation>تحديث الآن</translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation>الإعدادات…</translation>
    </message>
    <message>
        <source>History</source>
        <extracomment>The menu entry that opens the shown post&apos;s history of views and followers</extracomment>
        <translation>السجل</translation>
    </message>
    <message>
        <source>Quit Tallywick</source>
        <translation>إنهاء Tallywick</translation>
    </message>
</context>
<context>
    <name>Breakouts</name>
    <message numerus="yes">
        <source>Your post is at %1 your usual at %2 — %3 views</source>
        <extracomment>A notification that a post is far above the account&apos;s usual. %1 is a multiple (&quot;2.1×&quot;), %2 the post&apos;s age (&quot;6h&quot;), %3 its views in short form (&quot;48K&quot;). &quot;Usual&quot;: what the account&apos;s posts usually have at that age.</extracomment>
        <translation>
            <numerusform>منشورك يحقق %1 من معدلك المعتاد بعد %2 — %3 مشاهدة</numerusform>
            <numerusform>منشورك يحقق %1 من معدلك المعتاد بعد %2 — %3 مشاهدة</numerusform>
            <numerusform>منشورك يحقق %1 من معدلك المعتاد بعد %2 — %3 مشاهدتان</numerusform>
            <numerusform>منشورك يحقق %1 من معدلك المعتاد بعد %2 — %3 مشاهدات</numerusform>
            <numerusform>منشورك يحقق %1 من معدلك المعتاد بعد %2 — %3 مشاهدة</numerusform>
            <numerusform>منشورك يحقق %1 من معدلك المعتاد بعد %2 — %3 مشاهدة</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Your post is at %1 your usual at %2 — %3 likes</source>
        <extracomment>A notification that a post is far above the account&apos;s usual. %1 is a multiple (&quot;2.1×&quot;), %2 the post&apos;s age (&quot;6h&quot;), %3 its likes in short form (&quot;48K&quot;).</extracomment>
        <translation>
            <numerusform>منشورك يحقق %1 من معدلك المعتاد بعد %2 — %3 تسجيل إعجاب</numerusform>
            <numerusform>منشورك يحقق %1 من معدلك المعتاد بعد %2 — %3 تسجيل إعجاب</numerusform>
            <numerusform>منشورك يحقق %1 من معدلك المعتاد بعد %2 — %3 تسجيلا إعجاب</numerusform>
            <numerusform>منشورك يحقق %1 من معدلك المعتاد بعد %2 — %3 تسجيلات إعجاب</numerusform>
            <numerusform>منشورك يحقق %1 من معدلك المعتاد بعد %2 — %3 تسجيل إعجاب</numerusform>
            <numerusform>منشورك يحقق %1 من معدلك المعتاد بعد %2 — %3 تسجيل إعجاب</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Your reel is at %1 your usual at %2 — %3 views</source>
        <extracomment>A notification that a reel (a short video) is far above the account&apos;s usual. %1 is a multiple (&quot;2.1×&quot;), %2 the reel&apos;s age (&quot;6h&quot;), %3 its views (&quot;48K&quot;).</extracomment>
        <translation>
            <numerusform>مقطع الريلز الخاص بك يحقق %1 من معدلك المعتاد بعد %2 — %3 مشاهدة</numerusform>
            <numerusform>مقطع الريلز الخاص بك يحقق %1 من معدلك المعتاد بعد %2 — %3 مشاهدة</numerusform>
            <numerusform>مقطع الريلز الخاص بك يحقق %1 من معدلك المعتاد بعد %2 — %3 مشاهدتان</numerusform>
            <numerusform>مقطع الريلز الخاص بك يحقق %1 من معدلك المعتاد بعد %2 — %3 مشاهدات</numerusform>
            <numerusform>مقطع الريلز الخاص بك يحقق %1 من معدلك المعتاد بعد %2 — %3 مشاهدة</numerusform>
            <numerusform>مقطع الريلز الخاص بك يحقق %1 من معدلك المعتاد بعد %2 — %3 مشاهدة</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Your reel is at %1 your usual at %2 — %3 likes</source>
        <extracomment>A notification that a reel (a short video) is far above the account&apos;s usual. %1 is a multiple (&quot;2.1×&quot;), %2 the reel&apos;s age (&quot;6h&quot;), %3 its likes (&quot;48K&quot;).</extracomment>
        <translation>
            <numerusform>مقطع الريلز الخاص بك يحقق %1 من معدلك المعتاد بعد %2 — %3 تسجيل إعجاب</numerusform>
            <numerusform>مقطع الريلز الخاص بك يحقق %1 من معدلك المعتاد بعد %2 — %3 تسجيل إعجاب</numerusform>
            <numerusform>مقطع الريلز الخاص بك يحقق %1 من معدلك المعتاد بعد %2 — %3 تسجيلا إعجاب</numerusform>
            <numerusform>مقطع الريلز الخاص بك يحقق %1 من معدلك المعتاد بعد %2 — %3 تسجيلات إعجاب</numerusform>
            <numerusform>مقطع الريلز الخاص بك يحقق %1 من معدلك المعتاد بعد %2 — %3 تسجيل إعجاب</numerusform>
            <numerusform>مقطع الريلز الخاص بك يحقق %1 من معدلك المعتاد بعد %2 — %3 تسجيل إعجاب</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Your trial reel is at %1 your usual at %2 — %3 views</source>
        <extracomment>A notification that a trial reel (a reel shown first to non-followers only) is far above the account&apos;s usual. %1 is a multiple (&quot;2.1×&quot;), %2 its age (&quot;6h&quot;), %3 its views.</extracomment>
        <translation>
            <numerusform>مقطع الريلز التجريبي الخاص بك يحقق %1 من معدلك المعتاد بعد %2 — %3 مشاهدة</numerusform>
            <numerusform>مقطع الريلز التجريبي الخاص بك يحقق %1 من معدلك المعتاد بعد %2 — %3 مشاهدة</numerusform>
            <numerusform>مقطع الريلز التجريبي الخاص بك يحقق %1 من معدلك المعتاد بعد %2 — %3 مشاهدتان</numerusform>
            <numerusform>مقطع الريلز التجريبي الخاص بك يحقق %1 من معدلك المعتاد بعد %2 — %3 مشاهدات</numerusform>
            <numerusform>مقطع الريلز التجريبي الخاص بك يحقق %1 من معدلك المعتاد بعد %2 — %3 مشاهدة</numerusform>
            <numerusform>مقطع الريلز التجريبي الخاص بك يحقق %1 من معدلك المعتاد بعد %2 — %3 مشاهدة</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Your trial reel is at %1 your usual at %2 — %3 likes</source>
        <extracomment>A notification that a trial reel (a reel shown first to non-followers only) is far above the account&apos;s usual. %1 is a multiple (&quot;2.1×&quot;), %2 its age (&quot;6h&quot;), %3 its likes.</extracomment>
        <translation>
            <numerusform>مقطع الريلز التجريبي الخاص بك يحقق %1 من معدلك المعتاد بعد %2 — %3 تسجيل إعجاب</numerusform>
            <numerusform>مقطع الريلز التجريبي الخاص بك يحقق %1 من معدلك المعتاد بعد %2 — %3 تسجيل إعجاب</numerusform>
            <numerusform>مقطع الريلز التجريبي الخاص بك يحقق %1 من معدلك المعتاد بعد %2 — %3 تسجيلا إعجاب</numerusform>
            <numerusform>مقطع الريلز التجريبي الخاص بك يحقق %1 من معدلك المعتاد بعد %2 — %3 تسجيلات إعجاب</numerusform>
            <numerusform>مقطع الريلز التجريبي الخاص بك يحقق %1 من معدلك المعتاد بعد %2 — %3 تسجيل إعجاب</numerusform>
            <numerusform>مقطع الريلز التجريبي الخاص بك يحقق %1 من معدلك المعتاد بعد %2 — %3 تسجيل إعجاب</numerusform>
        </translation>
    </message>
    <message>
        <source>Your post is at %1 your usual at %2, and 1 more post is taking off</source>
        <extracomment>A notification of several posts far above the account&apos;s usual, named by the best. %1 is its multiple (&quot;3.1×&quot;), %2 its age (&quot;6h&quot;).</extracomment>
        <translation>منشورك يحقق %1 من معدلك المعتاد بعد %2، ومنشور آخر ينتشر بسرعة</translation>
    </message>
    <message numerus="yes">
        <source>Your post is at %1 your usual at %2, and %n more posts are taking off</source>
        <extracomment>A notification of several posts far above the account&apos;s usual, named by the best. %1 is its multiple (&quot;3.1×&quot;), %2 its age (&quot;6h&quot;); %n (2 or more) the other posts.</extracomment>
        <translation>
            <numerusform>منشورك يحقق %1 من معدلك المعتاد بعد %2، و%n منشور آخر ينتشر بسرعة</numerusform>
            <numerusform>منشورك يحقق %1 من معدلك المعتاد بعد %2، ومنشور آخر ينتشر بسرعة</numerusform>
            <numerusform>منشورك يحقق %1 من معدلك المعتاد بعد %2، ومنشوران آخران ينتشران بسرعة</numerusform>
            <numerusform>منشورك يحقق %1 من معدلك المعتاد بعد %2، و%n منشورات أخرى تنتشر بسرعة</numerusform>
            <numerusform>منشورك يحقق %1 من معدلك المعتاد بعد %2، و%n منشورًا آخر تنتشر بسرعة</numerusform>
            <numerusform>منشورك يحقق %1 من معدلك المعتاد بعد %2، و%n منشور آخر تنتشر بسرعة</numerusform>
        </translation>
    </message>
    <message>
        <source>Your reel is at %1 your usual at %2, and 1 more post is taking off</source>
        <extracomment>A notification of several posts far above the account&apos;s usual, named by the best, a reel. %1 is its multiple (&quot;3.1×&quot;), %2 its age (&quot;6h&quot;).</extracomment>
        <translation>مقطع الريلز الخاص بك يحقق %1 من معدلك المعتاد بعد %2، ومنشور آخر ينتشر بسرعة</translation>
    </message>
    <message numerus="yes">
        <source>Your reel is at %1 your usual at %2, and %n more posts are taking off</source>
        <extracomment>A notification of several posts far above the account&apos;s usual, named by the best, a reel. %1 is its multiple (&quot;3.1×&quot;), %2 its age (&quot;6h&quot;); %n (2 or more) the other posts.</extracomment>
        <translation>
            <numerusform>مقطع الريلز الخاص بك يحقق %1 من معدلك المعتاد بعد %2، و%n منشور آخر ينتشر بسرعة</numerusform>
            <numerusform>مقطع الريلز الخاص بك يحقق %1 من معدلك المعتاد بعد %2، ومنشور آخر ينتشر بسرعة</numerusform>
            <numerusform>مقطع الريلز الخاص بك يحقق %1 من معدلك المعتاد بعد %2، ومنشوران آخران ينتشران بسرعة</numerusform>
            <numerusform>مقطع الريلز الخاص بك يحقق %1 من معدلك المعتاد بعد %2، و%n منشورات أخرى تنتشر بسرعة</numerusform>
            <numerusform>مقطع الريلز الخاص بك يحقق %1 من معدلك المعتاد بعد %2، و%n منشورًا آخر تنتشر بسرعة</numerusform>
            <numerusform>مقطع الريلز الخاص بك يحقق %1 من معدلك المعتاد بعد %2، و%n منشور آخر تنتشر بسرعة</numerusform>
        </translation>
    </message>
    <message>
        <source>Your trial reel is at %1 your usual at %2, and 1 more post is taking off</source>
        <extracomment>A notification of several posts far above the account&apos;s usual, named by the best, a trial reel. %1 is its multiple (&quot;3.1×&quot;), %2 its age (&quot;6h&quot;).</extracomment>
        <translation>مقطع الريلز التجريبي الخاص بك يحقق %1 من معدلك المعتاد بعد %2، ومنشور آخر ينتشر بسرعة</translation>
    </message>
    <message numerus="yes">
        <source>Your trial reel is at %1 your usual at %2, and %n more posts are taking off</source>
        <extracomment>A notification of several posts far above the account&apos;s usual, named by the best, a trial reel. %1 is its multiple (&quot;3.1×&quot;), %2 its age (&quot;6h&quot;); %n (2 or more) the other posts.</extracomment>
        <translation>
            <numerusform>مقطع الريلز التجريبي الخاص بك يحقق %1 من معدلك المعتاد بعد %2، و%n منشور آخر ينتشر بسرعة</numerusform>
            <numerusform>مقطع الريلز التجريبي الخاص بك يحقق %1 من معدلك المعتاد بعد %2، ومنشور آخر ينتشر بسرعة</numerusform>
            <numerusform>مقطع الريلز التجريبي الخاص بك يحقق %1 من معدلك المعتاد بعد %2، ومنشوران آخران ينتشران بسرعة</numerusform>
            <numerusform>مقطع الريلز التجريبي الخاص بك يحقق %1 من معدلك المعتاد بعد %2، و%n منشورات أخرى تنتشر بسرعة</numerusform>
            <numerusform>مقطع الريلز التجريبي الخاص بك يحقق %1 من معدلك المعتاد بعد %2، و%n منشورًا آخر تنتشر بسرعة</numerusform>
            <numerusform>مقطع الريلز التجريبي الخاص بك يحقق %1 من معدلك المعتاد بعد %2، و%n منشور آخر تنتشر بسرعة</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ErrorOverlay</name>
    <message>
        <source>Dismiss error</source>
        <extracomment>Accessible name of the × beside an error message</extracomment>
        <translation>إغلاق رسالة الخطأ</translation>
    </message>
</context>
<context>
    <name>FailureText</name>
    <message>
        <source>Your Instagram sign-in has expired. Log in again from Settings.</source>
        <translation>انتهت صلاحية تسجيل دخولك إلى Instagram. سجّل الدخول مجددًا من الإعدادات.</translation>
    </message>
    <message>
        <source>%1 Make sure you copied the whole token, then paste it again in Settings.</source>
        <extracomment>%1 is the reason the token could not be read, in Instagram&apos;s words.</extracomment>
        <translation>%1 تأكد من نسخ الرمز كاملاً، ثم الصقه مرة أخرى في الإعدادات.</translation>
    </message>
    <message>
        <source>Can&apos;t reach Instagram. Check your connection; Tallywick tries again in 15 minutes.</source>
        <translation>يتعذّر الوصول إلى Instagram. تحقق من اتصالك؛ سيحاول Tallywick مجددًا بعد 15 دقيقة.</translation>
    </message>
    <message>
        <source>Instagram asked Tallywick to slow down. It tries again in 15 minutes.</source>
        <translation>طلب Instagram من Tallywick الإبطاء. سيحاول مجددًا بعد 15 دقيقة.</translation>
    </message>
    <message>
        <source>Instagram no longer accepts your sign-in. Log in again from Settings.</source>
        <translation>لم يعد Instagram يقبل تسجيل دخولك. سجّل الدخول مجددًا من الإعدادات.</translation>
    </message>
</context>
<context>
    <name>Hero</name>
    <message numerus="yes">
        <source>%1 views</source>
        <extracomment>Spoken: the hero&apos;s big number and its unit; %1 is the number as shown (&quot;12K&quot;)</extracomment>
        <translation>
            <numerusform>%1 مشاهدة</numerusform>
            <numerusform>%1 مشاهدة</numerusform>
            <numerusform>%1 مشاهدتان</numerusform>
            <numerusform>%1 مشاهدات</numerusform>
            <numerusform>%1 مشاهدة</numerusform>
            <numerusform>%1 مشاهدة</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 likes</source>
        <extracomment>Spoken: the hero&apos;s big number and its unit; %1 is the number as shown (&quot;12K&quot;)</extracomment>
        <translation>
            <numerusform>%1 تسجيل إعجاب</numerusform>
            <numerusform>%1 تسجيل إعجاب</numerusform>
            <numerusform>%1 تسجيلا إعجاب</numerusform>
            <numerusform>%1 تسجيلات إعجاب</numerusform>
            <numerusform>%1 تسجيل إعجاب</numerusform>
            <numerusform>%1 تسجيل إعجاب</numerusform>
        </translation>
    </message>
    <message>
        <source>skip rate %1 swiped in 3s</source>
        <extracomment>Spoken: a reel&apos;s skip rate, the share of viewers who swiped away within 3 seconds; %1 is &quot;35%&quot;</extracomment>
        <translation>معدل التخطي %1، تخطّوا خلال أول 3 ثوانٍ</translation>
    </message>
    <message numerus="yes">
        <source>reach %1 accounts</source>
        <extracomment>Spoken: the accounts the post reached; %1 is the number as shown (&quot;8.1K&quot;)</extracomment>
        <translation>
            <numerusform>الوصول إلى %1 حساب</numerusform>
            <numerusform>الوصول إلى %1 حساب</numerusform>
            <numerusform>الوصول إلى %1 حسابين</numerusform>
            <numerusform>الوصول إلى %1 حسابات</numerusform>
            <numerusform>الوصول إلى %1 حساب</numerusform>
            <numerusform>الوصول إلى %1 حساب</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 like(s)</source>
        <extracomment>Spoken count; %1 is the number as shown (&quot;1.2K&quot;)</extracomment>
        <translation>
            <numerusform>%1 تسجيل إعجاب</numerusform>
            <numerusform>%1 تسجيل إعجاب</numerusform>
            <numerusform>%1 تسجيلا إعجاب</numerusform>
            <numerusform>%1 تسجيلات إعجاب</numerusform>
            <numerusform>%1 تسجيل إعجاب</numerusform>
            <numerusform>%1 تسجيل إعجاب</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 comment(s)</source>
        <extracomment>Spoken count; %1 is the number as shown (&quot;1.2K&quot;)</extracomment>
        <translation>
            <numerusform>%1 تعليق</numerusform>
            <numerusform>%1 تعليق</numerusform>
            <numerusform>%1 تعليقان</numerusform>
            <numerusform>%1 تعليقات</numerusform>
            <numerusform>%1 تعليق</numerusform>
            <numerusform>%1 تعليق</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 save(s)</source>
        <extracomment>Spoken count; %1 is the number as shown (&quot;1.2K&quot;)</extracomment>
        <translation>
            <numerusform>%1 مرة حفظ</numerusform>
            <numerusform>%1 مرة حفظ</numerusform>
            <numerusform>%1 مرتا حفظ</numerusform>
            <numerusform>%1 مرات حفظ</numerusform>
            <numerusform>%1 مرة حفظ</numerusform>
            <numerusform>%1 مرة حفظ</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 share(s)</source>
        <extracomment>Spoken count; %1 is the number as shown (&quot;1.2K&quot;)</extracomment>
        <translation>
            <numerusform>%1 مرة مشاركة</numerusform>
            <numerusform>%1 مرة مشاركة</numerusform>
            <numerusform>%1 مرتا مشاركة</numerusform>
            <numerusform>%1 مرات مشاركة</numerusform>
            <numerusform>%1 مرة مشاركة</numerusform>
            <numerusform>%1 مرة مشاركة</numerusform>
        </translation>
    </message>
    <message>
        <source>Open</source>
        <extracomment>The button under the hero&apos;s numbers that opens the post on Instagram; short, about 6 characters</extracomment>
        <translation>فتح</translation>
    </message>
    <message>
        <source>this post</source>
        <extracomment>Hero heading while the pointer is on a post</extracomment>
        <translation>هذا المنشور</translation>
    </message>
    <message>
        <source>latest trial</source>
        <translation>أحدث مقطع تجريبي</translation>
    </message>
    <message>
        <source>latest post</source>
        <extracomment>Hero heading over the newest post&apos;s numbers</extracomment>
        <translation>أحدث منشور</translation>
    </message>
    <message numerus="yes">
        <source>views</source>
        <extracomment>The unit after the hero&apos;s big number (its count picks the form); at most about 10 characters</extracomment>
        <translation>
            <numerusform>مشاهدة</numerusform>
            <numerusform>مشاهدة</numerusform>
            <numerusform>مشاهدتان</numerusform>
            <numerusform>مشاهدات</numerusform>
            <numerusform>مشاهدة</numerusform>
            <numerusform>مشاهدة</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>likes</source>
        <extracomment>The unit after the hero&apos;s big number (its count picks the form); at most about 10 characters</extracomment>
        <translation>
            <numerusform>إعجاب</numerusform>
            <numerusform>إعجاب</numerusform>
            <numerusform>إعجابان</numerusform>
            <numerusform>إعجابات</numerusform>
            <numerusform>إعجاب</numerusform>
            <numerusform>إعجاب</numerusform>
        </translation>
    </message>
    <message>
        <source>no trial reels found</source>
        <translation>لا توجد مقاطع ريلز تجريبية</translation>
    </message>
    <message>
        <source>no posts yet</source>
        <extracomment>Under the hero&apos;s heading when the tab has no posts</extracomment>
        <translation>لا توجد منشورات بعد</translation>
    </message>
    <message>
        <source>skip rate</source>
        <extracomment>Heading over a reel&apos;s skip rate (the share of viewers who swiped away), at most about 15 characters</extracomment>
        <translation>معدل التخطي</translation>
    </message>
    <message>
        <source>reach</source>
        <extracomment>Heading over the number of accounts reached, at most about 15 characters</extracomment>
        <translation>الوصول</translation>
    </message>
    <message>
        <source>swiped in 3s</source>
        <extracomment>After the skip rate: the viewers swiped away within 3 seconds; about 15 characters</extracomment>
        <translation>خلال 3 ثوانٍ</translation>
    </message>
    <message numerus="yes">
        <source>accounts</source>
        <extracomment>After the reach: the accounts that saw the post (the count picks the form); about 15 characters</extracomment>
        <translation>
            <numerusform>حساب</numerusform>
            <numerusform>حساب</numerusform>
            <numerusform>حسابان</numerusform>
            <numerusform>حسابات</numerusform>
            <numerusform>حساب</numerusform>
            <numerusform>حساب</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>HistoryView</name>
    <message>
        <source>Not enough history yet</source>
        <extracomment>In place of a chart of the history page that has too few samples to draw</extracomment>
        <translation>لا يوجد سجل كافٍ بعد</translation>
    </message>
    <message>
        <source>Reading the history…</source>
        <extracomment>In place of the history page&apos;s charts while their figures are read</extracomment>
        <translation>جارٍ قراءة السجل…</translation>
    </message>
    <message>
        <source>%1 now · %2 usual</source>
        <extracomment>History page, beside the post&apos;s heading: its number now and how many times the usual (median of earlier posts at its age) it is; %2 is &quot;2.1×&quot;</extracomment>
        <translation>%1 الآن · %2 المعتاد</translation>
    </message>
    <message>
        <source>%1 now</source>
        <extracomment>History page, beside the post&apos;s heading: its number now (&quot;12K&quot;)</extracomment>
        <translation>%1 الآن</translation>
    </message>
    <message>
        <source>this post · views</source>
        <extracomment>History page: the heading of the post&apos;s chart of views</extracomment>
        <translation>هذا المنشور · المشاهدات</translation>
    </message>
    <message>
        <source>this post · likes</source>
        <extracomment>History page: the heading of the post&apos;s chart of likes</extracomment>
        <translation>هذا المنشور · تسجيلات الإعجاب</translation>
    </message>
    <message>
        <source>published</source>
        <extracomment>Under the left end of the post&apos;s chart: the time it was published; one short word</extracomment>
        <translation>النشر</translation>
    </message>
    <message>
        <source>too few earlier posts to compare yet</source>
        <extracomment>Legend of the post&apos;s chart when there is no band of earlier posts</extracomment>
        <translation>لا توجد منشورات سابقة كافية للمقارنة بعد</translation>
    </message>
    <message numerus="yes">
        <source>usual: middle half of %1 earlier posts at each age</source>
        <extracomment>Legend of the band on the post&apos;s chart: the middle half (25th to 75th percentile) of the earlier posts at each age</extracomment>
        <translation>
            <numerusform>المعتاد: النصف الأوسط من %1 منشور سابق عند كل عمر</numerusform>
            <numerusform>المعتاد: النصف الأوسط من %1 منشور سابق عند كل عمر</numerusform>
            <numerusform>المعتاد: النصف الأوسط من %1 منشورين سابقين عند كل عمر</numerusform>
            <numerusform>المعتاد: النصف الأوسط من %1 منشورات سابقة عند كل عمر</numerusform>
            <numerusform>المعتاد: النصف الأوسط من %1 منشورًا سابقًا عند كل عمر</numerusform>
            <numerusform>المعتاد: النصف الأوسط من %1 منشور سابق عند كل عمر</numerusform>
        </translation>
    </message>
    <message>
        <source>this post</source>
        <extracomment>Legend of the post&apos;s own line on its chart</extracomment>
        <translation>هذا المنشور</translation>
    </message>
    <message>
        <source>%1 · %2 this week</source>
        <extracomment>History page, beside the followers&apos; heading: their number and the change over the last seven days (&quot;10.2K · +212 this week&quot;)</extracomment>
        <translation>%1 · %2 هذا الأسبوع</translation>
    </message>
    <message>
        <source>followers</source>
        <extracomment>History page: the heading of the followers&apos; chart</extracomment>
        <translation>المتابعون</translation>
    </message>
    <message>
        <source>%1 ago</source>
        <extracomment>Under the left end of the followers&apos; chart: how long ago its first sample is; %1 is &quot;6d&quot;</extracomment>
        <translation>قبل %1</translation>
    </message>
    <message>
        <source>now</source>
        <extracomment>Under the right end of the followers&apos; chart; one short word</extracomment>
        <translation>الآن</translation>
    </message>
    <message>
        <source>History: reading the history</source>
        <translation>السجل: جارٍ قراءة السجل</translation>
    </message>
    <message>
        <source>Views: not enough history yet</source>
        <translation>المشاهدات: لا يوجد سجل كافٍ بعد</translation>
    </message>
    <message>
        <source>Likes: not enough history yet</source>
        <translation>تسجيلات الإعجاب: لا يوجد سجل كافٍ بعد</translation>
    </message>
    <message>
        <source>Views over %1: %2 now, %3 the usual at this age</source>
        <extracomment>Spoken: %1 is the post&apos;s age (&quot;6 days&quot;), %2 its number now, %3 how many times the usual (&quot;2.1×&quot;)</extracomment>
        <translation>المشاهدات خلال %1: %2 الآن، %3 المعتاد في هذا العمر</translation>
    </message>
    <message>
        <source>Likes over %1: %2 now, %3 the usual at this age</source>
        <extracomment>Spoken: %1 is the post&apos;s age (&quot;6 days&quot;), %2 its number now, %3 how many times the usual (&quot;2.1×&quot;)</extracomment>
        <translation>تسجيلات الإعجاب خلال %1: %2 الآن، %3 المعتاد في هذا العمر</translation>
    </message>
    <message>
        <source>Views over %1: %2 now, too few earlier posts to compare</source>
        <extracomment>Spoken: %1 is the post&apos;s age (&quot;6 days&quot;), %2 its number now</extracomment>
        <translation>المشاهدات خلال %1: %2 الآن، ولا توجد منشورات سابقة كافية للمقارنة</translation>
    </message>
    <message>
        <source>Likes over %1: %2 now, too few earlier posts to compare</source>
        <extracomment>Spoken: %1 is the post&apos;s age (&quot;6 days&quot;), %2 its number now</extracomment>
        <translation>تسجيلات الإعجاب خلال %1: %2 الآن، ولا توجد منشورات سابقة كافية للمقارنة</translation>
    </message>
    <message>
        <source>followers: not enough history yet</source>
        <translation>المتابعون: لا يوجد سجل كافٍ بعد</translation>
    </message>
    <message>
        <source>followers %1, %2 this week</source>
        <extracomment>Spoken: the followers&apos; number and its change over the last seven days (&quot;+212&quot;)</extracomment>
        <translation>المتابعون %1، %2 هذا الأسبوع</translation>
    </message>
    <message>
        <source>followers %1</source>
        <translation>المتابعون %1</translation>
    </message>
    <message>
        <source>%1; %2</source>
        <extracomment>Spoken: the post&apos;s part, then the followers&apos; part</extracomment>
        <translation>%1؛ %2</translation>
    </message>
    <message numerus="yes">
        <source>The usual is the median of %1 earlier posts at the same age, %2; the middle half of them had %3 to %4.</source>
        <extracomment>Spoken description of the post&apos;s chart: %1 is the number of earlier posts, %2 their median, %3 to %4 the middle half</extracomment>
        <translation>
            <numerusform>المعتاد هو الوسيط لـ %1 منشور سابق في العمر نفسه، %2؛ وكان لدى النصف الأوسط منها من %3 إلى %4.</numerusform>
            <numerusform>المعتاد هو الوسيط لـ %1 منشور سابق في العمر نفسه، %2؛ وكان لدى النصف الأوسط منها من %3 إلى %4.</numerusform>
            <numerusform>المعتاد هو الوسيط لـ %1 منشورين سابقين في العمر نفسه، %2؛ وكان لدى النصف الأوسط منهما من %3 إلى %4.</numerusform>
            <numerusform>المعتاد هو الوسيط لـ %1 منشورات سابقة في العمر نفسه، %2؛ وكان لدى النصف الأوسط منها من %3 إلى %4.</numerusform>
            <numerusform>المعتاد هو الوسيط لـ %1 منشورًا سابقًا في العمر نفسه، %2؛ وكان لدى النصف الأوسط منها من %3 إلى %4.</numerusform>
            <numerusform>المعتاد هو الوسيط لـ %1 منشور سابق في العمر نفسه، %2؛ وكان لدى النصف الأوسط منها من %3 إلى %4.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>InstagramAPI</name>
    <message>
        <source>Couldn&apos;t find your Instagram account with this token. Details are in %1.</source>
        <extracomment>%1 is the path of the diagnostic log file.</extracomment>
        <translation>تعذّر العثور على حسابك على Instagram بهذا الرمز. التفاصيل في %1.</translation>
    </message>
    <message>
        <source>Instagram returned an error</source>
        <translation>أعاد Instagram خطأً</translation>
    </message>
    <message>
        <source>Instagram returned HTTP %1</source>
        <translation>أعاد Instagram رمز HTTP %1</translation>
    </message>
    <message>
        <source>Instagram sent a list of posts that Tallywick can&apos;t read.</source>
        <translation>أرسل Instagram قائمة منشورات لا يستطيع Tallywick قراءتها.</translation>
    </message>
</context>
<context>
    <name>Keychain</name>
    <message>
        <source>Couldn&apos;t read the token: no keyring is available. Start your desktop&apos;s keyring (Secret Service) and try again.</source>
        <translation>تعذّرت قراءة الرمز: لا تتوفر حلقة مفاتيح. شغّل حلقة مفاتيح سطح المكتب (Secret Service) وحاول مرة أخرى.</translation>
    </message>
    <message>
        <source>Couldn&apos;t read the token: your keyring is locked. Unlock it, then choose Refresh now.</source>
        <extracomment>&quot;Refresh now&quot; is the menu item of that name.</extracomment>
        <translation>تعذّرت قراءة الرمز: حلقة المفاتيح مقفلة. افتح قفلها، ثم اختر «تحديث الآن».</translation>
    </message>
    <message>
        <source>Couldn&apos;t read the token: the keyring is not answering. Restart your desktop&apos;s keyring (Secret Service), then choose Refresh now.</source>
        <translation>تعذّرت قراءة الرمز: حلقة المفاتيح لا تستجيب. أعد تشغيل حلقة مفاتيح سطح المكتب (Secret Service)، ثم اختر «تحديث الآن».</translation>
    </message>
</context>
<context>
    <name>LanguageChoice</name>
    <message>
        <source>Language</source>
        <translation>اللغة</translation>
    </message>
    <message>
        <source>System (%1)</source>
        <extracomment>The language choice that follows the desktop&apos;s; %1 is the language that gives now.</extracomment>
        <translation>النظام (%1)</translation>
    </message>
    <message>
        <source>Language: %1</source>
        <translation>اللغة: %1</translation>
    </message>
    <message>
        <source>Languages</source>
        <translation>اللغات</translation>
    </message>
    <message>
        <source>System</source>
        <translation>النظام</translation>
    </message>
</context>
<context>
    <name>Multiples</name>
    <message>
        <source>%1×</source>
        <extracomment>A multiple of a typical number, e.g. &quot;2.3×&quot; for 2.3 times. %1 is the number.</extracomment>
        <translation>%1×</translation>
    </message>
    <message>
        <source>%1 typical</source>
        <extracomment>Under the hero&apos;s date: how a post compares with the tab&apos;s typical (median) post. %1 is a multiple, e.g. &quot;2.3×&quot;: &quot;2.3× typical&quot;.</extracomment>
        <translation>%1 المعتاد</translation>
    </message>
    <message>
        <source>%1 usual at %2</source>
        <extracomment>Under the hero&apos;s date: how a post compares with what the account&apos;s posts usually have at the same age. %1 is a multiple (&quot;2.3×&quot;), %2 the post&apos;s age in short units (&quot;6h&quot;).</extracomment>
        <translation>%1 المعتاد بعد %2</translation>
    </message>
    <message>
        <source>%1 times typical</source>
        <extracomment>What a screen reader says for &quot;2.3× typical&quot;: the post has 2.3 times the views of the tab&apos;s typical (median) post. %1 is the number (&quot;2.3&quot;).</extracomment>
        <translation>%1 ضعف المعتاد</translation>
    </message>
    <message>
        <source>%1 times usual at %2</source>
        <extracomment>What a screen reader says for &quot;2.3× usual at 6h&quot;: the post has 2.3 times what the account&apos;s posts usually have at that age. %1 is the number (&quot;2.3&quot;), %2 the age in words (&quot;6 hours&quot;).</extracomment>
        <translation>%1 ضعف المعتاد بعد %2</translation>
    </message>
    <message>
        <source>%1+×</source>
        <extracomment>A tile&apos;s badge for a multiple of a thousand or more, e.g. &quot;999+×&quot;. %1 is 999 (or -999).</extracomment>
        <translation>%1+×</translation>
    </message>
</context>
<context>
    <name>Notifications</name>
    <message>
        <source>Open post</source>
        <extracomment>The button on a notification of a post taking off.</extracomment>
        <translation>فتح المنشور</translation>
    </message>
</context>
<context>
    <name>PanelView</name>
    <message>
        <source>Close history</source>
        <extracomment>Accessible name of the × button, for the page it closes</extracomment>
        <translation>إغلاق السجل</translation>
    </message>
    <message>
        <source>Close settings</source>
        <extracomment>Accessible name of the × button, for the page it closes</extracomment>
        <translation>إغلاق الإعدادات</translation>
    </message>
</context>
<context>
    <name>PostGrid</name>
    <message>
        <source>No trial reels in your recent posts. Trial reels show up here when they haven&apos;t been shared to your followers yet.</source>
        <translation>لا توجد مقاطع ريلز تجريبية في منشوراتك الأخيرة. تظهر مقاطع الريلز التجريبية هنا ما دامت لم تُشارَك مع متابعيك بعد.</translation>
    </message>
    <message>
        <source>No posts found.</source>
        <translation>لم يتم العثور على منشورات.</translation>
    </message>
</context>
<context>
    <name>QGuiApplication</name>
    <message>
        <source>QT_LAYOUT_DIRECTION</source>
        <extracomment>Not words: write RTL for a language written right to left, LTR otherwise.</extracomment>
        <translation>RTL</translation>
    </message>
</context>
<context>
    <name>Relay</name>
    <message>
        <source>Instagram didn&apos;t accept the sign-in. Please try again.</source>
        <translation>لم يقبل Instagram تسجيل الدخول. يُرجى المحاولة مرة أخرى.</translation>
    </message>
    <message>
        <source>Instagram took too long to answer. Please try again.</source>
        <translation>استغرق Instagram وقتًا طويلاً للرد. يُرجى المحاولة مرة أخرى.</translation>
    </message>
    <message>
        <source>The sign-in service is busy. Please try again in a minute.</source>
        <translation>خدمة تسجيل الدخول مشغولة. يُرجى المحاولة مرة أخرى بعد دقيقة.</translation>
    </message>
    <message>
        <source>Too many sign-ins right now, try again in a minute</source>
        <translation>محاولات تسجيل دخول كثيرة الآن، حاول مرة أخرى بعد دقيقة</translation>
    </message>
    <message>
        <source>Tallywick sign-in</source>
        <translation>تسجيل الدخول إلى Tallywick</translation>
    </message>
    <message>
        <source>Return to Tallywick</source>
        <translation>العودة إلى Tallywick</translation>
    </message>
    <message>
        <source>Not found.</source>
        <translation>الصفحة غير موجودة.</translation>
    </message>
    <message>
        <source>This sign-in link isn&apos;t valid. Start the sign-in from Tallywick.</source>
        <translation>رابط تسجيل الدخول هذا غير صالح. ابدأ تسجيل الدخول من Tallywick.</translation>
    </message>
    <message>
        <source>On to Instagram.</source>
        <translation>جارٍ الانتقال إلى Instagram.</translation>
    </message>
    <message>
        <source>This sign-in has expired or isn&apos;t valid. Start the sign-in again from Tallywick.</source>
        <translation>انتهت صلاحية تسجيل الدخول هذا أو أنه غير صالح. ابدأ تسجيل الدخول مجددًا من Tallywick.</translation>
    </message>
    <message>
        <source>Sign-in didn&apos;t finish: %1</source>
        <extracomment>The relay&apos;s page after a sign-in that failed; %1 says why.</extracomment>
        <translation>لم يكتمل تسجيل الدخول: %1</translation>
    </message>
    <message>
        <source>Sign-in was cancelled on Instagram.</source>
        <translation>أُلغي تسجيل الدخول على Instagram.</translation>
    </message>
    <message>
        <source>Instagram refused the sign-in.</source>
        <extracomment>%1 is Instagram&apos;s own reason, in Instagram&apos;s words.</extracomment>
        <translation>رفض Instagram تسجيل الدخول.</translation>
    </message>
    <message>
        <source>Instagram refused the sign-in: %1</source>
        <translation>رفض Instagram تسجيل الدخول: %1</translation>
    </message>
    <message>
        <source>Instagram didn&apos;t send a sign-in code. Please try again.</source>
        <translation>لم يرسل Instagram رمز تسجيل الدخول. يُرجى المحاولة مرة أخرى.</translation>
    </message>
    <message>
        <source>Signed in. Tallywick opens now.</source>
        <translation>تم تسجيل الدخول. يجري الآن فتح Tallywick.</translation>
    </message>
</context>
<context>
    <name>SelectedTab</name>
    <message>
        <source>posted</source>
        <extracomment>The tab of the posts shared to the followers</extracomment>
        <translation>المنشورة</translation>
    </message>
    <message>
        <source>trial reels</source>
        <extracomment>The tab of the trial reels (reels shown to non-followers first)</extracomment>
        <translation>ريلز تجريبية</translation>
    </message>
</context>
<context>
    <name>SettingsView</name>
    <message>
        <source>Works with Creator and Business accounts. Tallywick can only read your posts and their stats.</source>
        <extracomment>Under the sign-in button; Creator and Business are Instagram&apos;s names of account types</extracomment>
        <translation>يعمل مع حسابات صنّاع المحتوى وحسابات الأنشطة التجارية. يستطيع Tallywick قراءة منشوراتك وإحصاءاتها فقط.</translation>
    </message>
    <message>
        <source>To see your own posts, paste an access token of your Instagram Creator or Business account below. Tallywick can only read your posts and their stats.</source>
        <translation>لرؤية منشوراتك، الصق أدناه رمز وصول لحساب صانع المحتوى أو حساب النشاط التجاري الخاص بك على Instagram. يستطيع Tallywick قراءة منشوراتك وإحصاءاتها فقط.</translation>
    </message>
    <message>
        <source>instagram</source>
        <extracomment>The settings page&apos;s first heading, lower case like the panel&apos;s; the service&apos;s name</extracomment>
        <translation>Instagram</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>How to get an access token</source>
        <translation>كيفية الحصول على رمز وصول</translation>
    </message>
    <message>
        <source>Sign out</source>
        <translation>تسجيل الخروج</translation>
    </message>
    <message>
        <source>Save token</source>
        <translation>حفظ الرمز</translation>
    </message>
    <message>
        <source>Open at login</source>
        <translation>الفتح عند بدء تشغيل النظام</translation>
    </message>
    <message>
        <source>Paste a token</source>
        <extracomment>Placeholder of the field an access token is pasted into</extracomment>
        <translation>الصق رمزًا</translation>
    </message>
    <message>
        <source>Access token</source>
        <translation>رمز الوصول</translation>
    </message>
    <message>
        <source>Notify me when a post takes off</source>
        <translation>نبّهني عندما ينتشر منشور بسرعة</translation>
    </message>
    <message>
        <source>Increase contrast</source>
        <translation>زيادة التباين</translation>
    </message>
    <message>
        <source>On anyway while the desktop asks for high contrast</source>
        <translation>مفعّلة دائمًا ما دام سطح المكتب يطلب تباينًا عاليًا</translation>
    </message>
    <message>
        <source>History cleared</source>
        <translation>تم مسح السجل</translation>
    </message>
    <message>
        <source>Clear history</source>
        <translation>مسح السجل</translation>
    </message>
    <message>
        <source>Refreshes every 15 minutes. Hover a post to see its numbers up top; click to open it.</source>
        <translation>يتم التحديث كل 15 دقيقة. مرّر المؤشر فوق منشور لترى أرقامه في الأعلى، وانقر لفتحه.</translation>
    </message>
    <message>
        <source>Tallywick %1</source>
        <extracomment>The last line of the settings page; %1 is the version, &quot;1.4.0&quot;</extracomment>
        <translation>Tallywick %1</translation>
    </message>
    <message>
        <source>Log in with Instagram</source>
        <extracomment>The sign-in button across the settings page</extracomment>
        <translation>تسجيل الدخول باستخدام Instagram</translation>
    </message>
    <message>
        <source>Waiting for Instagram…</source>
        <extracomment>The sign-in button while the browser&apos;s sign-in runs</extracomment>
        <translation>في انتظار Instagram…</translation>
    </message>
    <message>
        <source>Signed in as @%1</source>
        <extracomment>%1 is the Instagram account&apos;s name, shown after an @</extracomment>
        <translation>مسجّل باسم ⁦@%1⁩</translation>
    </message>
    <message>
        <source>Waiting…</source>
        <extracomment>The &quot;Log in again&quot; button while the browser&apos;s sign-in runs; short, it keeps the button&apos;s place</extracomment>
        <translation>انتظار…</translation>
    </message>
    <message>
        <source>Log in again</source>
        <translation>إعادة الدخول</translation>
    </message>
    <message>
        <source>Hide token option</source>
        <translation>إخفاء خيار الرمز</translation>
    </message>
    <message>
        <source>Use an access token instead</source>
        <translation>استخدام رمز وصول بدلاً من ذلك</translation>
    </message>
</context>
<context>
    <name>SignIn</name>
    <message>
        <source>Sign-in isn&apos;t set up in this build. Paste an access token instead.</source>
        <translation>تسجيل الدخول غير مُعَدّ في هذا الإصدار. الصق رمز وصول بدلاً من ذلك.</translation>
    </message>
    <message>
        <source>Couldn&apos;t open the sign-in window.</source>
        <translation>تعذّر فتح نافذة تسجيل الدخول.</translation>
    </message>
    <message>
        <source>Sign-in didn&apos;t match. Please try again.</source>
        <translation>لم يتطابق تسجيل الدخول. يُرجى المحاولة مرة أخرى.</translation>
    </message>
    <message>
        <source>Sign-in didn&apos;t return a token.</source>
        <translation>لم يُرجع تسجيل الدخول أي رمز.</translation>
    </message>
</context>
<context>
    <name>SkipRates</name>
    <message>
        <source>%1 skip</source>
        <extracomment>On a reel&apos;s tile: the share of viewers who swiped it away in its first seconds. %1 is a percentage (&quot;35%&quot;).</extracomment>
        <translation>تخطٍّ %1</translation>
    </message>
</context>
<context>
    <name>Spinner</name>
    <message>
        <source>Loading</source>
        <extracomment>Spoken name of the spinner while the numbers refresh</extracomment>
        <translation>جارٍ التحميل</translation>
    </message>
</context>
<context>
    <name>StoredToken</name>
    <message>
        <source>Couldn&apos;t store the token: no keyring is available. Start your desktop&apos;s keyring (Secret Service) and try again.</source>
        <translation>تعذّر حفظ الرمز: لا تتوفر حلقة مفاتيح. شغّل حلقة مفاتيح سطح المكتب (Secret Service) وحاول مرة أخرى.</translation>
    </message>
    <message>
        <source>Couldn&apos;t remove the token: no keyring is available. Start your desktop&apos;s keyring (Secret Service) and try again.</source>
        <translation>تعذّرت إزالة الرمز: لا تتوفر حلقة مفاتيح. شغّل حلقة مفاتيح سطح المكتب (Secret Service) وحاول مرة أخرى.</translation>
    </message>
    <message>
        <source>That is too long to be an access token. Copy just the token and paste it again.</source>
        <translation>هذا أطول من أن يكون رمز وصول. انسخ الرمز وحده والصقه مرة أخرى.</translation>
    </message>
    <message>
        <source>Couldn&apos;t store the token: the keyring is not answering. Restart your desktop&apos;s keyring (Secret Service) and try again.</source>
        <translation>تعذّر حفظ الرمز: حلقة المفاتيح لا تستجيب. أعد تشغيل حلقة مفاتيح سطح المكتب (Secret Service) وحاول مرة أخرى.</translation>
    </message>
    <message>
        <source>Couldn&apos;t remove the token: the keyring is not answering. Restart your desktop&apos;s keyring (Secret Service) and try again.</source>
        <translation>تعذّرت إزالة الرمز: حلقة المفاتيح لا تستجيب. أعد تشغيل حلقة مفاتيح سطح المكتب (Secret Service) وحاول مرة أخرى.</translation>
    </message>
    <message>
        <source>Instagram didn&apos;t accept that token: copy the whole token and paste it again, or make a new one. Instagram said: %1</source>
        <extracomment>%1 is Instagram&apos;s own reason, in Instagram&apos;s words (often English).</extracomment>
        <translation>لم يقبل Instagram هذا الرمز: انسخ الرمز كاملاً والصقه مرة أخرى، أو أنشئ رمزًا جديدًا. رسالة Instagram: %1</translation>
    </message>
    <message>
        <source>The input is larger than 64 KiB, which no access token is.</source>
        <translation>النص المُدخل أكبر من 64 كيلوبايت، ولا يبلغ أي رمز وصول هذا الحجم.</translation>
    </message>
    <message>
        <source>The input holds a NUL byte, which no access token does.</source>
        <translation>يحتوي النص المُدخل على بايت NUL، وهذا لا يوجد في أي رمز وصول.</translation>
    </message>
    <message>
        <source>The input is not UTF-8 text.</source>
        <translation>النص المُدخل ليس بترميز UTF-8.</translation>
    </message>
    <message>
        <source>The input has more than one line; give only the token.</source>
        <translation>النص المُدخل من أكثر من سطر؛ أدخل الرمز وحده.</translation>
    </message>
</context>
<context>
    <name>SummaryBar</name>
    <message>
        <source>updated %1</source>
        <extracomment>Spoken: how old the numbers are; %1 is &quot;5m ago&quot;</extracomment>
        <translation>آخر تحديث %1</translation>
    </message>
    <message numerus="yes">
        <source>%1 views</source>
        <extracomment>Summary bar: the tab&apos;s views added up; %1 is the number as shown (&quot;1.2M&quot;)</extracomment>
        <translation>
            <numerusform>%1 مشاهدة</numerusform>
            <numerusform>%1 مشاهدة</numerusform>
            <numerusform>%1 مشاهدتان</numerusform>
            <numerusform>%1 مشاهدات</numerusform>
            <numerusform>%1 مشاهدة</numerusform>
            <numerusform>%1 مشاهدة</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 likes</source>
        <extracomment>Summary bar: the tab&apos;s likes added up; %1 is the number as shown (&quot;1.2M&quot;)</extracomment>
        <translation>
            <numerusform>%1 تسجيل إعجاب</numerusform>
            <numerusform>%1 تسجيل إعجاب</numerusform>
            <numerusform>%1 تسجيلا إعجاب</numerusform>
            <numerusform>%1 تسجيلات إعجاب</numerusform>
            <numerusform>%1 تسجيل إعجاب</numerusform>
            <numerusform>%1 تسجيل إعجاب</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 typ.</source>
        <extracomment>Summary bar, where room is short: &quot;typical&quot; cut short; %1 is the median post&apos;s number (&quot;12K&quot;)</extracomment>
        <translation>%1 عادةً</translation>
    </message>
    <message>
        <source>%1 typical</source>
        <extracomment>Summary bar: the number of the account&apos;s median (typical) post, &quot;12K typical&quot;; a word or two</extracomment>
        <translation>%1 عادةً</translation>
    </message>
    <message>
        <source>%1 best</source>
        <extracomment>Summary bar: the number of the tab&apos;s best post, &quot;48K best&quot;; one short word</extracomment>
        <translation>%1 الأفضل</translation>
    </message>
    <message>
        <source>%1/wk</source>
        <extracomment>Summary bar, where room is short: the follower change this week; %1 is &quot;+212&quot;</extracomment>
        <translation>%1/أسبوع</translation>
    </message>
    <message>
        <source>%1 this week</source>
        <extracomment>Summary bar: the follower change over the last seven days; %1 is &quot;+212&quot;</extracomment>
        <translation>%1 هذا الأسبوع</translation>
    </message>
    <message>
        <source>%1/day</source>
        <extracomment>Summary bar, where room is short: the follower change today; %1 is &quot;+40&quot;</extracomment>
        <translation>%1/يوم</translation>
    </message>
    <message>
        <source>%1 today</source>
        <extracomment>Summary bar: the follower change today; %1 is &quot;+40&quot;</extracomment>
        <translation>%1 اليوم</translation>
    </message>
</context>
<context>
    <name>TextSizeChoice</name>
    <message>
        <source>Text size</source>
        <extracomment>Settings row label, followed by the three sizes</extracomment>
        <translation>حجم النص</translation>
    </message>
    <message>
        <source>Large</source>
        <extracomment>A text size, on a small button after &quot;Default&quot;; one short word</extracomment>
        <translation>كبير</translation>
    </message>
    <message>
        <source>Larger</source>
        <extracomment>A text size, on a small button after &quot;Large&quot;; one short word</extracomment>
        <translation>أكبر</translation>
    </message>
    <message>
        <source>Default</source>
        <extracomment>The standard text size, on a small button; one short word</extracomment>
        <translation>افتراضي</translation>
    </message>
</context>
<context>
    <name>Tile</name>
    <message numerus="yes">
        <source>%1 views</source>
        <extracomment>Spoken: a tile&apos;s number; %1 is the number as shown (&quot;48K&quot;)</extracomment>
        <translation>
            <numerusform>%1 مشاهدة</numerusform>
            <numerusform>%1 مشاهدة</numerusform>
            <numerusform>%1 مشاهدتان</numerusform>
            <numerusform>%1 مشاهدات</numerusform>
            <numerusform>%1 مشاهدة</numerusform>
            <numerusform>%1 مشاهدة</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 likes</source>
        <extracomment>Spoken: a tile&apos;s number; %1 is the number as shown (&quot;48K&quot;)</extracomment>
        <translation>
            <numerusform>%1 تسجيل إعجاب</numerusform>
            <numerusform>%1 تسجيل إعجاب</numerusform>
            <numerusform>%1 تسجيلا إعجاب</numerusform>
            <numerusform>%1 تسجيلات إعجاب</numerusform>
            <numerusform>%1 تسجيل إعجاب</numerusform>
            <numerusform>%1 تسجيل إعجاب</numerusform>
        </translation>
    </message>
    <message>
        <source>trial reel</source>
        <translation>مقطع ريلز تجريبي</translation>
    </message>
    <message>
        <source>reel</source>
        <translation>مقطع ريلز</translation>
    </message>
    <message>
        <source>carousel</source>
        <extracomment>A post of several pictures or videos</extracomment>
        <translation>منشور دوّار</translation>
    </message>
    <message>
        <source>photo</source>
        <translation>صورة</translation>
    </message>
    <message>
        <source>post</source>
        <translation>منشور</translation>
    </message>
</context>
<context>
    <name>TopBar</name>
    <message>
        <source>Close settings</source>
        <extracomment>Accessible name of the × button while the settings page is open</extracomment>
        <translation>إغلاق الإعدادات</translation>
    </message>
    <message>
        <source>More</source>
        <extracomment>Accessible name of the ··· button that opens the menu</extracomment>
        <translation>المزيد</translation>
    </message>
    <message>
        <source>Tallywick menu</source>
        <translation>قائمة Tallywick</translation>
    </message>
    <message>
        <source>waiting for Instagram…</source>
        <extracomment>Top bar caption while the browser&apos;s sign-in runs</extracomment>
        <translation>في انتظار Instagram…</translation>
    </message>
    <message>
        <source>demo data · log in with instagram</source>
        <extracomment>Top bar caption over the demo numbers; a click on it opens the sign-in. &quot; · &quot; parts the two halves, read as a pause</extracomment>
        <translation>بيانات تجريبية · سجّل الدخول عبر Instagram</translation>
    </message>
    <message>
        <source>signed in, waiting for Instagram</source>
        <extracomment>Top bar caption: signed in, the account&apos;s name has not arrived yet</extracomment>
        <translation>تم تسجيل الدخول، في انتظار Instagram</translation>
    </message>
</context>
<context>
    <name>TrayItem</name>
    <message>
        <source>%1 (demo)</source>
        <extracomment>The tray&apos;s tooltip while no account is signed in: %1 is a made-up count such as &quot;13K&quot;.</extracomment>
        <translation>%1 (تجريبي)</translation>
    </message>
    <message>
        <source>Tallywick %1</source>
        <extracomment>The tray&apos;s tooltip: the app&apos;s name and the newest post&apos;s count (&quot;Tallywick 48K&quot;).</extracomment>
        <translation>Tallywick %1</translation>
    </message>
    <message>
        <source>Open Panel</source>
        <translation>فتح اللوحة</translation>
    </message>
</context>
</TS>
