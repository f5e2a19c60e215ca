<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="tr">
<context>
    <name>AccessibleViews</name>
    <message>
        <source>, </source>
        <extracomment>Between the parts of a name a screen reader reads out, &quot;latest post, 12K views, …&quot;</extracomment>
        <translation>, </translation>
    </message>
    <message>
        <source>Opens the post on Instagram</source>
        <translation>Gönderiyi Instagram’da açar</translation>
    </message>
    <message numerus="yes">
        <source>%1, %n post(s)</source>
        <extracomment>A tab as a screen reader says it: %1 is the tab&apos;s name (&quot;posted&quot;), %n how many posts it holds.</extracomment>
        <translation>
            <numerusform>%1, %n gönderi</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>AppMenu</name>
    <message>
        <source>Refresh now</source>
        <translation>Şimdi yenile</translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation>Ayarlar…</translation>
    </message>
    <message>
        <source>History</source>
        <extracomment>The menu entry that opens the shown post&apos;s history of views and followers</extracomment>
        <translation>Geçmiş</translation>
    </message>
    <message>
        <source>Quit Tallywick</source>
        <translation>Tallywick’ten çık</translation>
    </message>
</context>
<context>
    <name>Breakouts</name>
    <message numerus="yes">
        <source>Your post is at %1 your usual at %2 — %3 views</source>
        <extracomment>A notification that a post is far above the account&apos;s usual. %1 is a multiple (&quot;2.1×&quot;), %2 the post&apos;s age (&quot;6h&quot;), %3 its views in short form (&quot;48K&quot;). &quot;Usual&quot;: what the account&apos;s posts usually have at that age.</extracomment>
        <translation>
            <numerusform>Gönderin %2 içinde her zamankinin %1 seviyesinde — %3 izlenme</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Your post is at %1 your usual at %2 — %3 likes</source>
        <extracomment>A notification that a post is far above the account&apos;s usual. %1 is a multiple (&quot;2.1×&quot;), %2 the post&apos;s age (&quot;6h&quot;), %3 its likes in short form (&quot;48K&quot;).</extracomment>
        <translation>
            <numerusform>Gönderin %2 içinde her zamankinin %1 seviyesinde — %3 beğeni</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Your reel is at %1 your usual at %2 — %3 views</source>
        <extracomment>A notification that a reel (a short video) is far above the account&apos;s usual. %1 is a multiple (&quot;2.1×&quot;), %2 the reel&apos;s age (&quot;6h&quot;), %3 its views (&quot;48K&quot;).</extracomment>
        <translation>
            <numerusform>Reels videon %2 içinde her zamankinin %1 seviyesinde — %3 izlenme</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Your reel is at %1 your usual at %2 — %3 likes</source>
        <extracomment>A notification that a reel (a short video) is far above the account&apos;s usual. %1 is a multiple (&quot;2.1×&quot;), %2 the reel&apos;s age (&quot;6h&quot;), %3 its likes (&quot;48K&quot;).</extracomment>
        <translation>
            <numerusform>Reels videon %2 içinde her zamankinin %1 seviyesinde — %3 beğeni</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Your trial reel is at %1 your usual at %2 — %3 views</source>
        <extracomment>A notification that a trial reel (a reel shown first to non-followers only) is far above the account&apos;s usual. %1 is a multiple (&quot;2.1×&quot;), %2 its age (&quot;6h&quot;), %3 its views.</extracomment>
        <translation>
            <numerusform>Deneme reels videon %2 içinde her zamankinin %1 seviyesinde — %3 izlenme</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Your trial reel is at %1 your usual at %2 — %3 likes</source>
        <extracomment>A notification that a trial reel (a reel shown first to non-followers only) is far above the account&apos;s usual. %1 is a multiple (&quot;2.1×&quot;), %2 its age (&quot;6h&quot;), %3 its likes.</extracomment>
        <translation>
            <numerusform>Deneme reels videon %2 içinde her zamankinin %1 seviyesinde — %3 beğeni</numerusform>
        </translation>
    </message>
    <message>
        <source>Your post is at %1 your usual at %2, and 1 more post is taking off</source>
        <extracomment>A notification of several posts far above the account&apos;s usual, named by the best. %1 is its multiple (&quot;3.1×&quot;), %2 its age (&quot;6h&quot;).</extracomment>
        <translation>Gönderin %2 içinde her zamankinin %1 seviyesinde ve 1 gönderi daha yükselişte</translation>
    </message>
    <message numerus="yes">
        <source>Your post is at %1 your usual at %2, and %n more posts are taking off</source>
        <extracomment>A notification of several posts far above the account&apos;s usual, named by the best. %1 is its multiple (&quot;3.1×&quot;), %2 its age (&quot;6h&quot;); %n (2 or more) the other posts.</extracomment>
        <translation>
            <numerusform>Gönderin %2 içinde her zamankinin %1 seviyesinde ve %n gönderi daha yükselişte</numerusform>
        </translation>
    </message>
    <message>
        <source>Your reel is at %1 your usual at %2, and 1 more post is taking off</source>
        <extracomment>A notification of several posts far above the account&apos;s usual, named by the best, a reel. %1 is its multiple (&quot;3.1×&quot;), %2 its age (&quot;6h&quot;).</extracomment>
        <translation>Reels videon %2 içinde her zamankinin %1 seviyesinde ve 1 gönderi daha yükselişte</translation>
    </message>
    <message numerus="yes">
        <source>Your reel is at %1 your usual at %2, and %n more posts are taking off</source>
        <extracomment>A notification of several posts far above the account&apos;s usual, named by the best, a reel. %1 is its multiple (&quot;3.1×&quot;), %2 its age (&quot;6h&quot;); %n (2 or more) the other posts.</extracomment>
        <translation>
            <numerusform>Reels videon %2 içinde her zamankinin %1 seviyesinde ve %n gönderi daha yükselişte</numerusform>
        </translation>
    </message>
    <message>
        <source>Your trial reel is at %1 your usual at %2, and 1 more post is taking off</source>
        <extracomment>A notification of several posts far above the account&apos;s usual, named by the best, a trial reel. %1 is its multiple (&quot;3.1×&quot;), %2 its age (&quot;6h&quot;).</extracomment>
        <translation>Deneme reels videon %2 içinde her zamankinin %1 seviyesinde ve 1 gönderi daha yükselişte</translation>
    </message>
    <message numerus="yes">
        <source>Your trial reel is at %1 your usual at %2, and %n more posts are taking off</source>
        <extracomment>A notification of several posts far above the account&apos;s usual, named by the best, a trial reel. %1 is its multiple (&quot;3.1×&quot;), %2 its age (&quot;6h&quot;); %n (2 or more) the other posts.</extracomment>
        <translation>
            <numerusform>Deneme reels videon %2 içinde her zamankinin %1 seviyesinde ve %n gönderi daha yükselişte</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ErrorOverlay</name>
    <message>
        <source>Dismiss error</source>
        <extracomment>Accessible name of the × beside an error message</extracomment>
        <translation>Hatayı kapat</translation>
    </message>
</context>
<context>
    <name>FailureText</name>
    <message>
        <source>Your Instagram sign-in has expired. Log in again from Settings.</source>
        <translation>Instagram oturumunun süresi doldu. Ayarlar’dan yeniden giriş yap.</translation>
    </message>
    <message>
        <source>%1 Make sure you copied the whole token, then paste it again in Settings.</source>
        <extracomment>%1 is the reason the token could not be read, in Instagram&apos;s words.</extracomment>
        <translation>%1 Belirtecin tamamını kopyaladığından emin ol, sonra Ayarlar’a yeniden yapıştır.</translation>
    </message>
    <message>
        <source>Can&apos;t reach Instagram. Check your connection; Tallywick tries again in 15 minutes.</source>
        <translation>Instagram’a ulaşılamıyor. Bağlantını kontrol et; Tallywick 15 dakika sonra yeniden dener.</translation>
    </message>
    <message>
        <source>Instagram asked Tallywick to slow down. It tries again in 15 minutes.</source>
        <translation>Instagram, Tallywick’ten yavaşlamasını istedi. 15 dakika sonra yeniden denenecek.</translation>
    </message>
    <message>
        <source>Instagram no longer accepts your sign-in. Log in again from Settings.</source>
        <translation>Instagram artık oturumunu kabul etmiyor. Ayarlar’dan yeniden giriş yap.</translation>
    </message>
</context>
<context>
    <name>Hero</name>
    <message numerus="yes">
        <source>%1 views</source>
        <extracomment>Spoken: the hero&apos;s big number and its unit; %1 is the number as shown (&quot;12K&quot;)</extracomment>
        <translation>
            <numerusform>%1 izlenme</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 likes</source>
        <extracomment>Spoken: the hero&apos;s big number and its unit; %1 is the number as shown (&quot;12K&quot;)</extracomment>
        <translation>
            <numerusform>%1 beğeni</numerusform>
        </translation>
    </message>
    <message>
        <source>skip rate %1 swiped in 3s</source>
        <extracomment>Spoken: a reel&apos;s skip rate, the share of viewers who swiped away within 3 seconds; %1 is &quot;35%&quot;</extracomment>
        <translation>atlama oranı %1, ilk 3 saniyede geçildi</translation>
    </message>
    <message numerus="yes">
        <source>reach %1 accounts</source>
        <extracomment>Spoken: the accounts the post reached; %1 is the number as shown (&quot;8.1K&quot;)</extracomment>
        <translation>
            <numerusform>erişim %1 hesap</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 like(s)</source>
        <extracomment>Spoken count; %1 is the number as shown (&quot;1.2K&quot;)</extracomment>
        <translation>
            <numerusform>%1 beğeni</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 comment(s)</source>
        <extracomment>Spoken count; %1 is the number as shown (&quot;1.2K&quot;)</extracomment>
        <translation>
            <numerusform>%1 yorum</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 save(s)</source>
        <extracomment>Spoken count; %1 is the number as shown (&quot;1.2K&quot;)</extracomment>
        <translation>
            <numerusform>%1 kaydetme</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 share(s)</source>
        <extracomment>Spoken count; %1 is the number as shown (&quot;1.2K&quot;)</extracomment>
        <translation>
            <numerusform>%1 paylaşım</numerusform>
        </translation>
    </message>
    <message>
        <source>Open</source>
        <extracomment>The button under the hero&apos;s numbers that opens the post on Instagram; short, about 6 characters</extracomment>
        <translation>Aç</translation>
    </message>
    <message>
        <source>this post</source>
        <extracomment>Hero heading while the pointer is on a post</extracomment>
        <translation>bu gönderi</translation>
    </message>
    <message>
        <source>latest trial</source>
        <translation>son deneme</translation>
    </message>
    <message>
        <source>latest post</source>
        <extracomment>Hero heading over the newest post&apos;s numbers</extracomment>
        <translation>son gönderi</translation>
    </message>
    <message numerus="yes">
        <source>views</source>
        <extracomment>The unit after the hero&apos;s big number (its count picks the form); at most about 10 characters</extracomment>
        <translation>
            <numerusform>izlenme</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>likes</source>
        <extracomment>The unit after the hero&apos;s big number (its count picks the form); at most about 10 characters</extracomment>
        <translation>
            <numerusform>beğeni</numerusform>
        </translation>
    </message>
    <message>
        <source>no trial reels found</source>
        <translation>deneme reels bulunamadı</translation>
    </message>
    <message>
        <source>no posts yet</source>
        <extracomment>Under the hero&apos;s heading when the tab has no posts</extracomment>
        <translation>henüz gönderi yok</translation>
    </message>
    <message>
        <source>skip rate</source>
        <extracomment>Heading over a reel&apos;s skip rate (the share of viewers who swiped away), at most about 15 characters</extracomment>
        <translation>atlama oranı</translation>
    </message>
    <message>
        <source>reach</source>
        <extracomment>Heading over the number of accounts reached, at most about 15 characters</extracomment>
        <translation>erişim</translation>
    </message>
    <message>
        <source>swiped in 3s</source>
        <extracomment>After the skip rate: the viewers swiped away within 3 seconds; about 15 characters</extracomment>
        <translation>3 sn’de geçildi</translation>
    </message>
    <message numerus="yes">
        <source>accounts</source>
        <extracomment>After the reach: the accounts that saw the post (the count picks the form); about 15 characters</extracomment>
        <translation>
            <numerusform>hesap</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>HistoryView</name>
    <message>
        <source>Not enough history yet</source>
        <extracomment>In place of a chart of the history page that has too few samples to draw</extracomment>
        <translation>Henüz yeterli geçmiş yok</translation>
    </message>
    <message>
        <source>Reading the history…</source>
        <extracomment>In place of the history page&apos;s charts while their figures are read</extracomment>
        <translation>Geçmiş okunuyor…</translation>
    </message>
    <message>
        <source>%1 now · %2 usual</source>
        <extracomment>History page, beside the post&apos;s heading: its number now and how many times the usual (median of earlier posts at its age) it is; %2 is &quot;2.1×&quot;</extracomment>
        <translation>şu an %1 · %2 olağan</translation>
    </message>
    <message>
        <source>%1 now</source>
        <extracomment>History page, beside the post&apos;s heading: its number now (&quot;12K&quot;)</extracomment>
        <translation>şu an %1</translation>
    </message>
    <message>
        <source>this post · views</source>
        <extracomment>History page: the heading of the post&apos;s chart of views</extracomment>
        <translation>bu gönderi · izlenme</translation>
    </message>
    <message>
        <source>this post · likes</source>
        <extracomment>History page: the heading of the post&apos;s chart of likes</extracomment>
        <translation>bu gönderi · beğeni</translation>
    </message>
    <message>
        <source>published</source>
        <extracomment>Under the left end of the post&apos;s chart: the time it was published; one short word</extracomment>
        <translation>paylaşıldı</translation>
    </message>
    <message>
        <source>too few earlier posts to compare yet</source>
        <extracomment>Legend of the post&apos;s chart when there is no band of earlier posts</extracomment>
        <translation>karşılaştırmak için henüz yeterli eski gönderi yok</translation>
    </message>
    <message numerus="yes">
        <source>usual: middle half of %1 earlier posts at each age</source>
        <extracomment>Legend of the band on the post&apos;s chart: the middle half (25th to 75th percentile) of the earlier posts at each age</extracomment>
        <translation>
            <numerusform>olağan: her yaşta %1 önceki gönderinin orta yarısı</numerusform>
        </translation>
    </message>
    <message>
        <source>this post</source>
        <extracomment>Legend of the post&apos;s own line on its chart</extracomment>
        <translation>bu gönderi</translation>
    </message>
    <message>
        <source>%1 · %2 this week</source>
        <extracomment>History page, beside the followers&apos; heading: their number and the change over the last seven days (&quot;10.2K · +212 this week&quot;)</extracomment>
        <translation>%1 · bu hafta %2</translation>
    </message>
    <message>
        <source>followers</source>
        <extracomment>History page: the heading of the followers&apos; chart</extracomment>
        <translation>takipçiler</translation>
    </message>
    <message>
        <source>%1 ago</source>
        <extracomment>Under the left end of the followers&apos; chart: how long ago its first sample is; %1 is &quot;6d&quot;</extracomment>
        <translation>%1 önce</translation>
    </message>
    <message>
        <source>now</source>
        <extracomment>Under the right end of the followers&apos; chart; one short word</extracomment>
        <translation>şimdi</translation>
    </message>
    <message>
        <source>History: reading the history</source>
        <translation>Geçmiş: geçmiş okunuyor</translation>
    </message>
    <message>
        <source>Views: not enough history yet</source>
        <translation>İzlenmeler: henüz yeterli geçmiş yok</translation>
    </message>
    <message>
        <source>Likes: not enough history yet</source>
        <translation>Beğeniler: henüz yeterli geçmiş yok</translation>
    </message>
    <message>
        <source>Views over %1: %2 now, %3 the usual at this age</source>
        <extracomment>Spoken: %1 is the post&apos;s age (&quot;6 days&quot;), %2 its number now, %3 how many times the usual (&quot;2.1×&quot;)</extracomment>
        <translation>%1 boyunca izlenmeler: şu an %2, bu yaşta olağanın %3 seviyesinde</translation>
    </message>
    <message>
        <source>Likes over %1: %2 now, %3 the usual at this age</source>
        <extracomment>Spoken: %1 is the post&apos;s age (&quot;6 days&quot;), %2 its number now, %3 how many times the usual (&quot;2.1×&quot;)</extracomment>
        <translation>%1 boyunca beğeniler: şu an %2, bu yaşta olağanın %3 seviyesinde</translation>
    </message>
    <message>
        <source>Views over %1: %2 now, too few earlier posts to compare</source>
        <extracomment>Spoken: %1 is the post&apos;s age (&quot;6 days&quot;), %2 its number now</extracomment>
        <translation>%1 boyunca izlenmeler: şu an %2, karşılaştırmak için yeterli eski gönderi yok</translation>
    </message>
    <message>
        <source>Likes over %1: %2 now, too few earlier posts to compare</source>
        <extracomment>Spoken: %1 is the post&apos;s age (&quot;6 days&quot;), %2 its number now</extracomment>
        <translation>%1 boyunca beğeniler: şu an %2, karşılaştırmak için yeterli eski gönderi yok</translation>
    </message>
    <message>
        <source>followers: not enough history yet</source>
        <translation>takipçiler: henüz yeterli geçmiş yok</translation>
    </message>
    <message>
        <source>followers %1, %2 this week</source>
        <extracomment>Spoken: the followers&apos; number and its change over the last seven days (&quot;+212&quot;)</extracomment>
        <translation>takipçiler %1, bu hafta %2</translation>
    </message>
    <message>
        <source>followers %1</source>
        <translation>takipçiler %1</translation>
    </message>
    <message>
        <source>%1; %2</source>
        <extracomment>Spoken: the post&apos;s part, then the followers&apos; part</extracomment>
        <translation>%1; %2</translation>
    </message>
    <message numerus="yes">
        <source>The usual is the median of %1 earlier posts at the same age, %2; the middle half of them had %3 to %4.</source>
        <extracomment>Spoken description of the post&apos;s chart: %1 is the number of earlier posts, %2 their median, %3 to %4 the middle half</extracomment>
        <translation>
            <numerusform>Olağan değer, aynı yaştaki %1 önceki gönderinin medyanıdır: %2; bunların orta yarısı %3 ile %4 arasındaydı.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>InstagramAPI</name>
    <message>
        <source>Couldn&apos;t find your Instagram account with this token. Details are in %1.</source>
        <extracomment>%1 is the path of the diagnostic log file.</extracomment>
        <translation>Bu belirteçle Instagram hesabın bulunamadı. Ayrıntılar şurada: %1.</translation>
    </message>
    <message>
        <source>Instagram returned an error</source>
        <translation>Instagram bir hata döndürdü</translation>
    </message>
    <message>
        <source>Instagram returned HTTP %1</source>
        <translation>Instagram HTTP %1 döndürdü</translation>
    </message>
    <message>
        <source>Instagram sent a list of posts that Tallywick can&apos;t read.</source>
        <translation>Instagram, Tallywick’in okuyamadığı bir gönderi listesi gönderdi.</translation>
    </message>
</context>
<context>
    <name>Keychain</name>
    <message>
        <source>Couldn&apos;t read the token: no keyring is available. Start your desktop&apos;s keyring (Secret Service) and try again.</source>
        <translation>Belirteç okunamadı: kullanılabilir bir anahtarlık yok. Masaüstünün anahtarlığını (Secret Service) başlat ve yeniden dene.</translation>
    </message>
    <message>
        <source>Couldn&apos;t read the token: your keyring is locked. Unlock it, then choose Refresh now.</source>
        <extracomment>&quot;Refresh now&quot; is the menu item of that name.</extracomment>
        <translation>Belirteç okunamadı: anahtarlığın kilitli. Kilidini aç, sonra Şimdi yenile’yi seç.</translation>
    </message>
    <message>
        <source>Couldn&apos;t read the token: the keyring is not answering. Restart your desktop&apos;s keyring (Secret Service), then choose Refresh now.</source>
        <translation>Belirteç okunamadı: anahtarlık yanıt vermiyor. Masaüstünün anahtarlığını (Secret Service) yeniden başlat, sonra Şimdi yenile’yi seç.</translation>
    </message>
</context>
<context>
    <name>LanguageChoice</name>
    <message>
        <source>Language</source>
        <translation>Dil</translation>
    </message>
    <message>
        <source>System (%1)</source>
        <extracomment>The language choice that follows the desktop&apos;s; %1 is the language that gives now.</extracomment>
        <translation>Sistem (%1)</translation>
    </message>
    <message>
        <source>Language: %1</source>
        <translation>Dil: %1</translation>
    </message>
    <message>
        <source>Languages</source>
        <translation>Diller</translation>
    </message>
    <message>
        <source>System</source>
        <translation>Sistem</translation>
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
        <translation>%1 tipik</translation>
    </message>
    <message>
        <source>%1 usual at %2</source>
        <extracomment>Under the hero&apos;s date: how a post compares with what the account&apos;s posts usually have at the same age. %1 is a multiple (&quot;2.3×&quot;), %2 the post&apos;s age in short units (&quot;6h&quot;).</extracomment>
        <translation>%1 olağan (%2)</translation>
    </message>
    <message>
        <source>%1 times typical</source>
        <extracomment>What a screen reader says for &quot;2.3× typical&quot;: the post has 2.3 times the views of the tab&apos;s typical (median) post. %1 is the number (&quot;2.3&quot;).</extracomment>
        <translation>tipik gönderinin %1 katı</translation>
    </message>
    <message>
        <source>%1 times usual at %2</source>
        <extracomment>What a screen reader says for &quot;2.3× usual at 6h&quot;: the post has 2.3 times what the account&apos;s posts usually have at that age. %1 is the number (&quot;2.3&quot;), %2 the age in words (&quot;6 hours&quot;).</extracomment>
        <translation>%2 içinde olağan değerin %1 katı</translation>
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
        <translation>Gönderiyi aç</translation>
    </message>
</context>
<context>
    <name>PanelView</name>
    <message>
        <source>Close history</source>
        <extracomment>Accessible name of the × button, for the page it closes</extracomment>
        <translation>Geçmişi kapat</translation>
    </message>
    <message>
        <source>Close settings</source>
        <extracomment>Accessible name of the × button, for the page it closes</extracomment>
        <translation>Ayarları kapat</translation>
    </message>
</context>
<context>
    <name>PostGrid</name>
    <message>
        <source>No trial reels in your recent posts. Trial reels show up here when they haven&apos;t been shared to your followers yet.</source>
        <translation>Son gönderilerinde deneme reels yok. Deneme reels videoları, henüz takipçilerinle paylaşılmadıklarında burada görünür.</translation>
    </message>
    <message>
        <source>No posts found.</source>
        <translation>Gönderi bulunamadı.</translation>
    </message>
</context>
<context>
    <name>QGuiApplication</name>
    <message>
        <source>QT_LAYOUT_DIRECTION</source>
        <extracomment>Not words: write RTL for a language written right to left, LTR otherwise.</extracomment>
        <translation>LTR</translation>
    </message>
</context>
<context>
    <name>Relay</name>
    <message>
        <source>Instagram didn&apos;t accept the sign-in. Please try again.</source>
        <translation>Instagram girişi kabul etmedi. Lütfen yeniden dene.</translation>
    </message>
    <message>
        <source>Instagram took too long to answer. Please try again.</source>
        <translation>Instagram’ın yanıt vermesi çok uzun sürdü. Lütfen yeniden dene.</translation>
    </message>
    <message>
        <source>The sign-in service is busy. Please try again in a minute.</source>
        <translation>Giriş hizmeti şu an meşgul. Lütfen bir dakika sonra yeniden dene.</translation>
    </message>
    <message>
        <source>Too many sign-ins right now, try again in a minute</source>
        <translation>Şu an çok fazla giriş var, bir dakika sonra yeniden dene</translation>
    </message>
    <message>
        <source>Tallywick sign-in</source>
        <translation>Tallywick girişi</translation>
    </message>
    <message>
        <source>Return to Tallywick</source>
        <translation>Tallywick’e dön</translation>
    </message>
    <message>
        <source>Not found.</source>
        <translation>Bulunamadı.</translation>
    </message>
    <message>
        <source>This sign-in link isn&apos;t valid. Start the sign-in from Tallywick.</source>
        <translation>Bu giriş bağlantısı geçerli değil. Girişi Tallywick’ten başlat.</translation>
    </message>
    <message>
        <source>On to Instagram.</source>
        <translation>Instagram’a yönlendiriliyorsun.</translation>
    </message>
    <message>
        <source>This sign-in has expired or isn&apos;t valid. Start the sign-in again from Tallywick.</source>
        <translation>Bu girişin süresi dolmuş veya geçerli değil. Girişi Tallywick’ten yeniden başlat.</translation>
    </message>
    <message>
        <source>Sign-in didn&apos;t finish: %1</source>
        <extracomment>The relay&apos;s page after a sign-in that failed; %1 says why.</extracomment>
        <translation>Giriş tamamlanmadı: %1</translation>
    </message>
    <message>
        <source>Sign-in was cancelled on Instagram.</source>
        <translation>Giriş Instagram’da iptal edildi.</translation>
    </message>
    <message>
        <source>Instagram refused the sign-in.</source>
        <extracomment>%1 is Instagram&apos;s own reason, in Instagram&apos;s words.</extracomment>
        <translation>Instagram girişi reddetti.</translation>
    </message>
    <message>
        <source>Instagram refused the sign-in: %1</source>
        <translation>Instagram girişi reddetti: %1</translation>
    </message>
    <message>
        <source>Instagram didn&apos;t send a sign-in code. Please try again.</source>
        <translation>Instagram giriş kodu göndermedi. Lütfen yeniden dene.</translation>
    </message>
    <message>
        <source>Signed in. Tallywick opens now.</source>
        <translation>Giriş yapıldı. Tallywick şimdi açılıyor.</translation>
    </message>
</context>
<context>
    <name>SelectedTab</name>
    <message>
        <source>posted</source>
        <extracomment>The tab of the posts shared to the followers</extracomment>
        <translation>paylaşılan</translation>
    </message>
    <message>
        <source>trial reels</source>
        <extracomment>The tab of the trial reels (reels shown to non-followers first)</extracomment>
        <translation>deneme reels</translation>
    </message>
</context>
<context>
    <name>SettingsView</name>
    <message>
        <source>Works with Creator and Business accounts. Tallywick can only read your posts and their stats.</source>
        <extracomment>Under the sign-in button; Creator and Business are Instagram&apos;s names of account types</extracomment>
        <translation>İçerik üreticisi ve işletme hesaplarıyla çalışır. Tallywick yalnızca gönderilerini ve istatistiklerini okuyabilir.</translation>
    </message>
    <message>
        <source>To see your own posts, paste an access token of your Instagram Creator or Business account below. Tallywick can only read your posts and their stats.</source>
        <translation>Kendi gönderilerini görmek için Instagram içerik üreticisi veya işletme hesabına ait bir erişim belirtecini aşağıya yapıştır. Tallywick yalnızca gönderilerini ve istatistiklerini okuyabilir.</translation>
    </message>
    <message>
        <source>instagram</source>
        <extracomment>The settings page&apos;s first heading, lower case like the panel&apos;s; the service&apos;s name</extracomment>
        <translation>Instagram</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>İptal</translation>
    </message>
    <message>
        <source>How to get an access token</source>
        <translation>Erişim belirteci nasıl alınır</translation>
    </message>
    <message>
        <source>Sign out</source>
        <translation>Çıkış yap</translation>
    </message>
    <message>
        <source>Save token</source>
        <translation>Belirteci kaydet</translation>
    </message>
    <message>
        <source>Open at login</source>
        <translation>Oturum açılınca başlat</translation>
    </message>
    <message>
        <source>Paste a token</source>
        <extracomment>Placeholder of the field an access token is pasted into</extracomment>
        <translation>Bir belirteç yapıştır</translation>
    </message>
    <message>
        <source>Access token</source>
        <translation>Erişim belirteci</translation>
    </message>
    <message>
        <source>Notify me when a post takes off</source>
        <translation>Bir gönderi yükselişe geçince bildir</translation>
    </message>
    <message>
        <source>Increase contrast</source>
        <translation>Kontrastı artır</translation>
    </message>
    <message>
        <source>On anyway while the desktop asks for high contrast</source>
        <translation>Masaüstü yüksek kontrast istediği sürece zaten açık</translation>
    </message>
    <message>
        <source>History cleared</source>
        <translation>Geçmiş temizlendi</translation>
    </message>
    <message>
        <source>Clear history</source>
        <translation>Geçmişi temizle</translation>
    </message>
    <message>
        <source>Refreshes every 15 minutes. Hover a post to see its numbers up top; click to open it.</source>
        <translation>15 dakikada bir yenilenir. Sayılarını üstte görmek için fareyle bir gönderinin üzerine gel; açmak için tıkla.</translation>
    </message>
    <message>
        <source>Tallywick %1</source>
        <extracomment>The last line of the settings page; %1 is the version, &quot;1.4.0&quot;</extracomment>
        <translation>Tallywick %1</translation>
    </message>
    <message>
        <source>Log in with Instagram</source>
        <extracomment>The sign-in button across the settings page</extracomment>
        <translation>Instagram ile giriş yap</translation>
    </message>
    <message>
        <source>Waiting for Instagram…</source>
        <extracomment>The sign-in button while the browser&apos;s sign-in runs</extracomment>
        <translation>Instagram bekleniyor…</translation>
    </message>
    <message>
        <source>Signed in as @%1</source>
        <extracomment>%1 is the Instagram account&apos;s name, shown after an @</extracomment>
        <translation>Hesap: @%1</translation>
    </message>
    <message>
        <source>Waiting…</source>
        <extracomment>The &quot;Log in again&quot; button while the browser&apos;s sign-in runs; short, it keeps the button&apos;s place</extracomment>
        <translation>Bekleniyor…</translation>
    </message>
    <message>
        <source>Log in again</source>
        <translation>Yeniden giriş yap</translation>
    </message>
    <message>
        <source>Hide token option</source>
        <translation>Belirteç seçeneğini gizle</translation>
    </message>
    <message>
        <source>Use an access token instead</source>
        <translation>Bunun yerine erişim belirteci kullan</translation>
    </message>
</context>
<context>
    <name>SignIn</name>
    <message>
        <source>Sign-in isn&apos;t set up in this build. Paste an access token instead.</source>
        <translation>Bu sürümde giriş ayarlanmamış. Bunun yerine bir erişim belirteci yapıştır.</translation>
    </message>
    <message>
        <source>Couldn&apos;t open the sign-in window.</source>
        <translation>Giriş penceresi açılamadı.</translation>
    </message>
    <message>
        <source>Sign-in didn&apos;t match. Please try again.</source>
        <translation>Giriş eşleşmedi. Lütfen yeniden dene.</translation>
    </message>
    <message>
        <source>Sign-in didn&apos;t return a token.</source>
        <translation>Giriş bir belirteç döndürmedi.</translation>
    </message>
</context>
<context>
    <name>SkipRates</name>
    <message>
        <source>%1 skip</source>
        <extracomment>On a reel&apos;s tile: the share of viewers who swiped it away in its first seconds. %1 is a percentage (&quot;35%&quot;).</extracomment>
        <translation>%1 geçti</translation>
    </message>
</context>
<context>
    <name>Spinner</name>
    <message>
        <source>Loading</source>
        <extracomment>Spoken name of the spinner while the numbers refresh</extracomment>
        <translation>Yükleniyor</translation>
    </message>
</context>
<context>
    <name>StoredToken</name>
    <message>
        <source>Couldn&apos;t store the token: no keyring is available. Start your desktop&apos;s keyring (Secret Service) and try again.</source>
        <translation>Belirteç kaydedilemedi: kullanılabilir bir anahtarlık yok. Masaüstünün anahtarlığını (Secret Service) başlat ve yeniden dene.</translation>
    </message>
    <message>
        <source>Couldn&apos;t remove the token: no keyring is available. Start your desktop&apos;s keyring (Secret Service) and try again.</source>
        <translation>Belirteç kaldırılamadı: kullanılabilir bir anahtarlık yok. Masaüstünün anahtarlığını (Secret Service) başlat ve yeniden dene.</translation>
    </message>
    <message>
        <source>That is too long to be an access token. Copy just the token and paste it again.</source>
        <translation>Bu, bir erişim belirteci olamayacak kadar uzun. Yalnızca belirteci kopyalayıp yeniden yapıştır.</translation>
    </message>
    <message>
        <source>Couldn&apos;t store the token: the keyring is not answering. Restart your desktop&apos;s keyring (Secret Service) and try again.</source>
        <translation>Belirteç kaydedilemedi: anahtarlık yanıt vermiyor. Masaüstünün anahtarlığını (Secret Service) yeniden başlat ve yeniden dene.</translation>
    </message>
    <message>
        <source>Couldn&apos;t remove the token: the keyring is not answering. Restart your desktop&apos;s keyring (Secret Service) and try again.</source>
        <translation>Belirteç kaldırılamadı: anahtarlık yanıt vermiyor. Masaüstünün anahtarlığını (Secret Service) yeniden başlat ve yeniden dene.</translation>
    </message>
    <message>
        <source>Instagram didn&apos;t accept that token: copy the whole token and paste it again, or make a new one. Instagram said: %1</source>
        <extracomment>%1 is Instagram&apos;s own reason, in Instagram&apos;s words (often English).</extracomment>
        <translation>Instagram bu belirteci kabul etmedi: belirtecin tamamını kopyalayıp yeniden yapıştır ya da yeni bir tane oluştur. Instagram’ın yanıtı: %1</translation>
    </message>
    <message>
        <source>The input is larger than 64 KiB, which no access token is.</source>
        <translation>Girilen metin 64 KiB’tan büyük; hiçbir erişim belirteci bu kadar uzun değildir.</translation>
    </message>
    <message>
        <source>The input holds a NUL byte, which no access token does.</source>
        <translation>Girilen metinde bir NUL baytı var; erişim belirteçlerinde bu bulunmaz.</translation>
    </message>
    <message>
        <source>The input is not UTF-8 text.</source>
        <translation>Girilen metin UTF-8 değil.</translation>
    </message>
    <message>
        <source>The input has more than one line; give only the token.</source>
        <translation>Girilen metin birden fazla satır; yalnızca belirteci gir.</translation>
    </message>
</context>
<context>
    <name>SummaryBar</name>
    <message>
        <source>updated %1</source>
        <extracomment>Spoken: how old the numbers are; %1 is &quot;5m ago&quot;</extracomment>
        <translation>%1 güncellendi</translation>
    </message>
    <message numerus="yes">
        <source>%1 views</source>
        <extracomment>Summary bar: the tab&apos;s views added up; %1 is the number as shown (&quot;1.2M&quot;)</extracomment>
        <translation>
            <numerusform>%1 izlenme</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 likes</source>
        <extracomment>Summary bar: the tab&apos;s likes added up; %1 is the number as shown (&quot;1.2M&quot;)</extracomment>
        <translation>
            <numerusform>%1 beğeni</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 typ.</source>
        <extracomment>Summary bar, where room is short: &quot;typical&quot; cut short; %1 is the median post&apos;s number (&quot;12K&quot;)</extracomment>
        <translation>%1 tip.</translation>
    </message>
    <message>
        <source>%1 typical</source>
        <extracomment>Summary bar: the number of the account&apos;s median (typical) post, &quot;12K typical&quot;; a word or two</extracomment>
        <translation>%1 tipik</translation>
    </message>
    <message>
        <source>%1 best</source>
        <extracomment>Summary bar: the number of the tab&apos;s best post, &quot;48K best&quot;; one short word</extracomment>
        <translation>%1 en iyi</translation>
    </message>
    <message>
        <source>%1/wk</source>
        <extracomment>Summary bar, where room is short: the follower change this week; %1 is &quot;+212&quot;</extracomment>
        <translation>%1/hafta</translation>
    </message>
    <message>
        <source>%1 this week</source>
        <extracomment>Summary bar: the follower change over the last seven days; %1 is &quot;+212&quot;</extracomment>
        <translation>bu hafta %1</translation>
    </message>
    <message>
        <source>%1/day</source>
        <extracomment>Summary bar, where room is short: the follower change today; %1 is &quot;+40&quot;</extracomment>
        <translation>%1/gün</translation>
    </message>
    <message>
        <source>%1 today</source>
        <extracomment>Summary bar: the follower change today; %1 is &quot;+40&quot;</extracomment>
        <translation>bugün %1</translation>
    </message>
</context>
<context>
    <name>TextSizeChoice</name>
    <message>
        <source>Text size</source>
        <extracomment>Settings row label, followed by the three sizes</extracomment>
        <translation>Metin boyutu</translation>
    </message>
    <message>
        <source>Large</source>
        <extracomment>A text size, on a small button after &quot;Default&quot;; one short word</extracomment>
        <translation>Büyük</translation>
    </message>
    <message>
        <source>Larger</source>
        <extracomment>A text size, on a small button after &quot;Large&quot;; one short word</extracomment>
        <translation>Çok büyük</translation>
    </message>
    <message>
        <source>Default</source>
        <extracomment>The standard text size, on a small button; one short word</extracomment>
        <translation>Normal</translation>
    </message>
</context>
<context>
    <name>Tile</name>
    <message numerus="yes">
        <source>%1 views</source>
        <extracomment>Spoken: a tile&apos;s number; %1 is the number as shown (&quot;48K&quot;)</extracomment>
        <translation>
            <numerusform>%1 izlenme</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 likes</source>
        <extracomment>Spoken: a tile&apos;s number; %1 is the number as shown (&quot;48K&quot;)</extracomment>
        <translation>
            <numerusform>%1 beğeni</numerusform>
        </translation>
    </message>
    <message>
        <source>trial reel</source>
        <translation>deneme reels videosu</translation>
    </message>
    <message>
        <source>reel</source>
        <translation>reels videosu</translation>
    </message>
    <message>
        <source>carousel</source>
        <extracomment>A post of several pictures or videos</extracomment>
        <translation>kaydırmalı gönderi</translation>
    </message>
    <message>
        <source>photo</source>
        <translation>fotoğraf</translation>
    </message>
    <message>
        <source>post</source>
        <translation>gönderi</translation>
    </message>
</context>
<context>
    <name>TopBar</name>
    <message>
        <source>Close settings</source>
        <extracomment>Accessible name of the × button while the settings page is open</extracomment>
        <translation>Ayarları kapat</translation>
    </message>
    <message>
        <source>More</source>
        <extracomment>Accessible name of the ··· button that opens the menu</extracomment>
        <translation>Diğer</translation>
    </message>
    <message>
        <source>Tallywick menu</source>
        <translation>Tallywick menüsü</translation>
    </message>
    <message>
        <source>waiting for Instagram…</source>
        <extracomment>Top bar caption while the browser&apos;s sign-in runs</extracomment>
        <translation>Instagram bekleniyor…</translation>
    </message>
    <message>
        <source>demo data · log in with instagram</source>
        <extracomment>Top bar caption over the demo numbers; a click on it opens the sign-in. &quot; · &quot; parts the two halves, read as a pause</extracomment>
        <translation>örnek veriler · instagram ile giriş yap</translation>
    </message>
    <message>
        <source>signed in, waiting for Instagram</source>
        <extracomment>Top bar caption: signed in, the account&apos;s name has not arrived yet</extracomment>
        <translation>giriş yapıldı, Instagram bekleniyor</translation>
    </message>
</context>
<context>
    <name>TrayItem</name>
    <message>
        <source>%1 (demo)</source>
        <extracomment>The tray&apos;s tooltip while no account is signed in: %1 is a made-up count such as &quot;13K&quot;.</extracomment>
        <translation>%1 (örnek)</translation>
    </message>
    <message>
        <source>Tallywick %1</source>
        <extracomment>The tray&apos;s tooltip: the app&apos;s name and the newest post&apos;s count (&quot;Tallywick 48K&quot;).</extracomment>
        <translation>Tallywick %1</translation>
    </message>
    <message>
        <source>Open Panel</source>
        <translation>Paneli aç</translation>
    </message>
</context>
</TS>
