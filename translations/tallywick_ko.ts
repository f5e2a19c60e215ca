<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
<context>
    <name>AccessibleViews</name>
    <message>
        <source>, </source>
        <extracomment>Between the parts of a name a screen reader reads out, &quot;latest post, 12K views, …&quot;</extracomment>
        <translation>, </translation>
    </message>
    <message>
        <source>Opens the post on Instagram</source>
        <translation>Instagram에서 게시물을 엽니다</translation>
    </message>
    <message numerus="yes">
        <source>%1, %n post(s)</source>
        <extracomment>A tab as a screen reader says it: %1 is the tab&apos;s name (&quot;posted&quot;), %n how many posts it holds.</extracomment>
        <translation>
            <numerusform>%1, 게시물 %n개</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>AppMenu</name>
    <message>
        <source>Refresh now</source>
        <translation>지금 새로고침</translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation>설정…</translation>
    </message>
    <message>
        <source>History</source>
        <extracomment>The menu entry that opens the shown post&apos;s history of views and followers</extracomment>
        <translation>기록</translation>
    </message>
    <message>
        <source>Quit Tallywick</source>
        <translation>Tallywick 종료</translation>
    </message>
</context>
<context>
    <name>Breakouts</name>
    <message numerus="yes">
        <source>Your post is at %1 your usual at %2 — %3 views</source>
        <extracomment>A notification that a post is far above the account&apos;s usual. %1 is a multiple (&quot;2.1×&quot;), %2 the post&apos;s age (&quot;6h&quot;), %3 its views in short form (&quot;48K&quot;). &quot;Usual&quot;: what the account&apos;s posts usually have at that age.</extracomment>
        <translation>
            <numerusform>게시물이 %2 기준 평소의 %1입니다 — 조회수 %3회</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Your post is at %1 your usual at %2 — %3 likes</source>
        <extracomment>A notification that a post is far above the account&apos;s usual. %1 is a multiple (&quot;2.1×&quot;), %2 the post&apos;s age (&quot;6h&quot;), %3 its likes in short form (&quot;48K&quot;).</extracomment>
        <translation>
            <numerusform>게시물이 %2 기준 평소의 %1입니다 — 좋아요 %3개</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Your reel is at %1 your usual at %2 — %3 views</source>
        <extracomment>A notification that a reel (a short video) is far above the account&apos;s usual. %1 is a multiple (&quot;2.1×&quot;), %2 the reel&apos;s age (&quot;6h&quot;), %3 its views (&quot;48K&quot;).</extracomment>
        <translation>
            <numerusform>릴스가 %2 기준 평소의 %1입니다 — 조회수 %3회</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Your reel is at %1 your usual at %2 — %3 likes</source>
        <extracomment>A notification that a reel (a short video) is far above the account&apos;s usual. %1 is a multiple (&quot;2.1×&quot;), %2 the reel&apos;s age (&quot;6h&quot;), %3 its likes (&quot;48K&quot;).</extracomment>
        <translation>
            <numerusform>릴스가 %2 기준 평소의 %1입니다 — 좋아요 %3개</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Your trial reel is at %1 your usual at %2 — %3 views</source>
        <extracomment>A notification that a trial reel (a reel shown first to non-followers only) is far above the account&apos;s usual. %1 is a multiple (&quot;2.1×&quot;), %2 its age (&quot;6h&quot;), %3 its views.</extracomment>
        <translation>
            <numerusform>체험판 릴스가 %2 기준 평소의 %1입니다 — 조회수 %3회</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Your trial reel is at %1 your usual at %2 — %3 likes</source>
        <extracomment>A notification that a trial reel (a reel shown first to non-followers only) is far above the account&apos;s usual. %1 is a multiple (&quot;2.1×&quot;), %2 its age (&quot;6h&quot;), %3 its likes.</extracomment>
        <translation>
            <numerusform>체험판 릴스가 %2 기준 평소의 %1입니다 — 좋아요 %3개</numerusform>
        </translation>
    </message>
    <message>
        <source>Your post is at %1 your usual at %2, and 1 more post is taking off</source>
        <extracomment>A notification of several posts far above the account&apos;s usual, named by the best. %1 is its multiple (&quot;3.1×&quot;), %2 its age (&quot;6h&quot;).</extracomment>
        <translation>게시물이 %2 기준 평소의 %1입니다. 다른 게시물 1개도 급상승 중입니다</translation>
    </message>
    <message numerus="yes">
        <source>Your post is at %1 your usual at %2, and %n more posts are taking off</source>
        <extracomment>A notification of several posts far above the account&apos;s usual, named by the best. %1 is its multiple (&quot;3.1×&quot;), %2 its age (&quot;6h&quot;); %n (2 or more) the other posts.</extracomment>
        <translation>
            <numerusform>게시물이 %2 기준 평소의 %1입니다. 다른 게시물 %n개도 급상승 중입니다</numerusform>
        </translation>
    </message>
    <message>
        <source>Your reel is at %1 your usual at %2, and 1 more post is taking off</source>
        <extracomment>A notification of several posts far above the account&apos;s usual, named by the best, a reel. %1 is its multiple (&quot;3.1×&quot;), %2 its age (&quot;6h&quot;).</extracomment>
        <translation>릴스가 %2 기준 평소의 %1입니다. 다른 게시물 1개도 급상승 중입니다</translation>
    </message>
    <message numerus="yes">
        <source>Your reel is at %1 your usual at %2, and %n more posts are taking off</source>
        <extracomment>A notification of several posts far above the account&apos;s usual, named by the best, a reel. %1 is its multiple (&quot;3.1×&quot;), %2 its age (&quot;6h&quot;); %n (2 or more) the other posts.</extracomment>
        <translation>
            <numerusform>릴스가 %2 기준 평소의 %1입니다. 다른 게시물 %n개도 급상승 중입니다</numerusform>
        </translation>
    </message>
    <message>
        <source>Your trial reel is at %1 your usual at %2, and 1 more post is taking off</source>
        <extracomment>A notification of several posts far above the account&apos;s usual, named by the best, a trial reel. %1 is its multiple (&quot;3.1×&quot;), %2 its age (&quot;6h&quot;).</extracomment>
        <translation>체험판 릴스가 %2 기준 평소의 %1입니다. 다른 게시물 1개도 급상승 중입니다</translation>
    </message>
    <message numerus="yes">
        <source>Your trial reel is at %1 your usual at %2, and %n more posts are taking off</source>
        <extracomment>A notification of several posts far above the account&apos;s usual, named by the best, a trial reel. %1 is its multiple (&quot;3.1×&quot;), %2 its age (&quot;6h&quot;); %n (2 or more) the other posts.</extracomment>
        <translation>
            <numerusform>체험판 릴스가 %2 기준 평소의 %1입니다. 다른 게시물 %n개도 급상승 중입니다</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ErrorOverlay</name>
    <message>
        <source>Dismiss error</source>
        <extracomment>Accessible name of the × beside an error message</extracomment>
        <translation>오류 닫기</translation>
    </message>
</context>
<context>
    <name>FailureText</name>
    <message>
        <source>Your Instagram sign-in has expired. Log in again from Settings.</source>
        <translation>Instagram 로그인이 만료되었습니다. 설정에서 다시 로그인하세요.</translation>
    </message>
    <message>
        <source>%1 Make sure you copied the whole token, then paste it again in Settings.</source>
        <extracomment>%1 is the reason the token could not be read, in Instagram&apos;s words.</extracomment>
        <translation>%1 토큰 전체를 복사했는지 확인한 후 설정에서 다시 붙여넣으세요.</translation>
    </message>
    <message>
        <source>Can&apos;t reach Instagram. Check your connection; Tallywick tries again in 15 minutes.</source>
        <translation>Instagram에 연결할 수 없습니다. Tallywick이 15분 후에 다시 시도하니 인터넷 연결을 확인하세요.</translation>
    </message>
    <message>
        <source>Instagram asked Tallywick to slow down. It tries again in 15 minutes.</source>
        <translation>Instagram에서 Tallywick의 요청을 줄여 달라고 했습니다. 15분 후에 다시 시도합니다.</translation>
    </message>
    <message>
        <source>Instagram no longer accepts your sign-in. Log in again from Settings.</source>
        <translation>Instagram 로그인이 더 이상 유효하지 않습니다. 설정에서 다시 로그인하세요.</translation>
    </message>
</context>
<context>
    <name>Hero</name>
    <message numerus="yes">
        <source>%1 views</source>
        <extracomment>Spoken: the hero&apos;s big number and its unit; %1 is the number as shown (&quot;12K&quot;)</extracomment>
        <translation>
            <numerusform>조회수 %1회</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 likes</source>
        <extracomment>Spoken: the hero&apos;s big number and its unit; %1 is the number as shown (&quot;12K&quot;)</extracomment>
        <translation>
            <numerusform>좋아요 %1개</numerusform>
        </translation>
    </message>
    <message>
        <source>skip rate %1 swiped in 3s</source>
        <extracomment>Spoken: a reel&apos;s skip rate, the share of viewers who swiped away within 3 seconds; %1 is &quot;35%&quot;</extracomment>
        <translation>건너뛰기 비율 %1, 3초 안에 넘김</translation>
    </message>
    <message numerus="yes">
        <source>reach %1 accounts</source>
        <extracomment>Spoken: the accounts the post reached; %1 is the number as shown (&quot;8.1K&quot;)</extracomment>
        <translation>
            <numerusform>%1개 계정에 도달</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 like(s)</source>
        <extracomment>Spoken count; %1 is the number as shown (&quot;1.2K&quot;)</extracomment>
        <translation>
            <numerusform>좋아요 %1개</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 comment(s)</source>
        <extracomment>Spoken count; %1 is the number as shown (&quot;1.2K&quot;)</extracomment>
        <translation>
            <numerusform>댓글 %1개</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 save(s)</source>
        <extracomment>Spoken count; %1 is the number as shown (&quot;1.2K&quot;)</extracomment>
        <translation>
            <numerusform>저장 %1회</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 share(s)</source>
        <extracomment>Spoken count; %1 is the number as shown (&quot;1.2K&quot;)</extracomment>
        <translation>
            <numerusform>공유 %1회</numerusform>
        </translation>
    </message>
    <message>
        <source>Open</source>
        <extracomment>The button under the hero&apos;s numbers that opens the post on Instagram; short, about 6 characters</extracomment>
        <translation>열기</translation>
    </message>
    <message>
        <source>this post</source>
        <extracomment>Hero heading while the pointer is on a post</extracomment>
        <translation>이 게시물</translation>
    </message>
    <message>
        <source>latest trial</source>
        <translation>최근 체험판 릴스</translation>
    </message>
    <message>
        <source>latest post</source>
        <extracomment>Hero heading over the newest post&apos;s numbers</extracomment>
        <translation>최근 게시물</translation>
    </message>
    <message numerus="yes">
        <source>views</source>
        <extracomment>The unit after the hero&apos;s big number (its count picks the form); at most about 10 characters</extracomment>
        <translation>
            <numerusform>조회</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>likes</source>
        <extracomment>The unit after the hero&apos;s big number (its count picks the form); at most about 10 characters</extracomment>
        <translation>
            <numerusform>좋아요</numerusform>
        </translation>
    </message>
    <message>
        <source>no trial reels found</source>
        <translation>체험판 릴스 없음</translation>
    </message>
    <message>
        <source>no posts yet</source>
        <extracomment>Under the hero&apos;s heading when the tab has no posts</extracomment>
        <translation>아직 게시물 없음</translation>
    </message>
    <message>
        <source>skip rate</source>
        <extracomment>Heading over a reel&apos;s skip rate (the share of viewers who swiped away), at most about 15 characters</extracomment>
        <translation>건너뛰기 비율</translation>
    </message>
    <message>
        <source>reach</source>
        <extracomment>Heading over the number of accounts reached, at most about 15 characters</extracomment>
        <translation>도달</translation>
    </message>
    <message>
        <source>swiped in 3s</source>
        <extracomment>After the skip rate: the viewers swiped away within 3 seconds; about 15 characters</extracomment>
        <translation>3초 안에 넘김</translation>
    </message>
    <message numerus="yes">
        <source>accounts</source>
        <extracomment>After the reach: the accounts that saw the post (the count picks the form); about 15 characters</extracomment>
        <translation>
            <numerusform>계정</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>HistoryView</name>
    <message>
        <source>Not enough history yet</source>
        <extracomment>In place of a chart of the history page that has too few samples to draw</extracomment>
        <translation>아직 기록이 부족합니다</translation>
    </message>
    <message>
        <source>Reading the history…</source>
        <extracomment>In place of the history page&apos;s charts while their figures are read</extracomment>
        <translation>기록을 불러오는 중…</translation>
    </message>
    <message>
        <source>%1 now · %2 usual</source>
        <extracomment>History page, beside the post&apos;s heading: its number now and how many times the usual (median of earlier posts at its age) it is; %2 is &quot;2.1×&quot;</extracomment>
        <translation>현재 %1 · 평소의 %2</translation>
    </message>
    <message>
        <source>%1 now</source>
        <extracomment>History page, beside the post&apos;s heading: its number now (&quot;12K&quot;)</extracomment>
        <translation>현재 %1</translation>
    </message>
    <message>
        <source>this post · views</source>
        <extracomment>History page: the heading of the post&apos;s chart of views</extracomment>
        <translation>이 게시물 · 조회수</translation>
    </message>
    <message>
        <source>this post · likes</source>
        <extracomment>History page: the heading of the post&apos;s chart of likes</extracomment>
        <translation>이 게시물 · 좋아요</translation>
    </message>
    <message>
        <source>published</source>
        <extracomment>Under the left end of the post&apos;s chart: the time it was published; one short word</extracomment>
        <translation>게시</translation>
    </message>
    <message>
        <source>too few earlier posts to compare yet</source>
        <extracomment>Legend of the post&apos;s chart when there is no band of earlier posts</extracomment>
        <translation>아직 비교할 이전 게시물이 부족합니다</translation>
    </message>
    <message numerus="yes">
        <source>usual: middle half of %1 earlier posts at each age</source>
        <extracomment>Legend of the band on the post&apos;s chart: the middle half (25th to 75th percentile) of the earlier posts at each age</extracomment>
        <translation>
            <numerusform>평소: 이전 게시물 %1개의 시점별 중간 50%</numerusform>
        </translation>
    </message>
    <message>
        <source>this post</source>
        <extracomment>Legend of the post&apos;s own line on its chart</extracomment>
        <translation>이 게시물</translation>
    </message>
    <message>
        <source>%1 · %2 this week</source>
        <extracomment>History page, beside the followers&apos; heading: their number and the change over the last seven days (&quot;10.2K · +212 this week&quot;)</extracomment>
        <translation>%1 · 이번 주 %2</translation>
    </message>
    <message>
        <source>followers</source>
        <extracomment>History page: the heading of the followers&apos; chart</extracomment>
        <translation>팔로워</translation>
    </message>
    <message>
        <source>%1 ago</source>
        <extracomment>Under the left end of the followers&apos; chart: how long ago its first sample is; %1 is &quot;6d&quot;</extracomment>
        <translation>%1 전</translation>
    </message>
    <message>
        <source>now</source>
        <extracomment>Under the right end of the followers&apos; chart; one short word</extracomment>
        <translation>지금</translation>
    </message>
    <message>
        <source>History: reading the history</source>
        <translation>기록: 불러오는 중</translation>
    </message>
    <message>
        <source>Views: not enough history yet</source>
        <translation>조회수: 아직 기록이 부족합니다</translation>
    </message>
    <message>
        <source>Likes: not enough history yet</source>
        <translation>좋아요: 아직 기록이 부족합니다</translation>
    </message>
    <message>
        <source>Views over %1: %2 now, %3 the usual at this age</source>
        <extracomment>Spoken: %1 is the post&apos;s age (&quot;6 days&quot;), %2 its number now, %3 how many times the usual (&quot;2.1×&quot;)</extracomment>
        <translation>%1 동안의 조회수: 현재 %2, 같은 시점 평소의 %3</translation>
    </message>
    <message>
        <source>Likes over %1: %2 now, %3 the usual at this age</source>
        <extracomment>Spoken: %1 is the post&apos;s age (&quot;6 days&quot;), %2 its number now, %3 how many times the usual (&quot;2.1×&quot;)</extracomment>
        <translation>%1 동안의 좋아요: 현재 %2, 같은 시점 평소의 %3</translation>
    </message>
    <message>
        <source>Views over %1: %2 now, too few earlier posts to compare</source>
        <extracomment>Spoken: %1 is the post&apos;s age (&quot;6 days&quot;), %2 its number now</extracomment>
        <translation>%1 동안의 조회수: 현재 %2, 비교할 이전 게시물이 부족합니다</translation>
    </message>
    <message>
        <source>Likes over %1: %2 now, too few earlier posts to compare</source>
        <extracomment>Spoken: %1 is the post&apos;s age (&quot;6 days&quot;), %2 its number now</extracomment>
        <translation>%1 동안의 좋아요: 현재 %2, 비교할 이전 게시물이 부족합니다</translation>
    </message>
    <message>
        <source>followers: not enough history yet</source>
        <translation>팔로워: 아직 기록이 부족합니다</translation>
    </message>
    <message>
        <source>followers %1, %2 this week</source>
        <extracomment>Spoken: the followers&apos; number and its change over the last seven days (&quot;+212&quot;)</extracomment>
        <translation>팔로워 %1명, 이번 주 %2</translation>
    </message>
    <message>
        <source>followers %1</source>
        <translation>팔로워 %1명</translation>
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
            <numerusform>평소 값은 이전 게시물 %1개의 같은 시점 중앙값인 %2입니다. 그중 중간 절반은 %3~%4였습니다.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>InstagramAPI</name>
    <message>
        <source>Couldn&apos;t find your Instagram account with this token. Details are in %1.</source>
        <extracomment>%1 is the path of the diagnostic log file.</extracomment>
        <translation>이 토큰으로 Instagram 계정을 찾을 수 없습니다. 자세한 내용은 %1에 있습니다.</translation>
    </message>
    <message>
        <source>Instagram returned an error</source>
        <translation>Instagram에서 오류를 반환했습니다</translation>
    </message>
    <message>
        <source>Instagram returned HTTP %1</source>
        <translation>Instagram에서 HTTP %1 응답을 반환했습니다</translation>
    </message>
    <message>
        <source>Instagram sent a list of posts that Tallywick can&apos;t read.</source>
        <translation>Instagram에서 보낸 게시물 목록을 Tallywick이 읽을 수 없습니다.</translation>
    </message>
</context>
<context>
    <name>Keychain</name>
    <message>
        <source>Couldn&apos;t read the token: no keyring is available. Start your desktop&apos;s keyring (Secret Service) and try again.</source>
        <translation>사용할 수 있는 키링이 없어 토큰을 읽을 수 없습니다. 데스크톱의 키링(Secret Service)을 시작한 후 다시 시도하세요.</translation>
    </message>
    <message>
        <source>Couldn&apos;t read the token: your keyring is locked. Unlock it, then choose Refresh now.</source>
        <extracomment>&quot;Refresh now&quot; is the menu item of that name.</extracomment>
        <translation>키링이 잠겨 있어 토큰을 읽을 수 없습니다. 잠금을 해제한 후 &apos;지금 새로고침&apos;을 선택하세요.</translation>
    </message>
    <message>
        <source>Couldn&apos;t read the token: the keyring is not answering. Restart your desktop&apos;s keyring (Secret Service), then choose Refresh now.</source>
        <translation>키링이 응답하지 않아 토큰을 읽을 수 없습니다. 데스크톱의 키링(Secret Service)을 다시 시작한 후 &apos;지금 새로고침&apos;을 선택하세요.</translation>
    </message>
</context>
<context>
    <name>LanguageChoice</name>
    <message>
        <source>Language</source>
        <translation>언어</translation>
    </message>
    <message>
        <source>System (%1)</source>
        <extracomment>The language choice that follows the desktop&apos;s; %1 is the language that gives now.</extracomment>
        <translation>시스템(%1)</translation>
    </message>
    <message>
        <source>Language: %1</source>
        <translation>언어: %1</translation>
    </message>
    <message>
        <source>Languages</source>
        <translation>언어 목록</translation>
    </message>
    <message>
        <source>System</source>
        <translation>시스템</translation>
    </message>
</context>
<context>
    <name>Multiples</name>
    <message>
        <source>%1×</source>
        <extracomment>A multiple of a typical number, e.g. &quot;2.3×&quot; for 2.3 times. %1 is the number.</extracomment>
        <translation>%1배</translation>
    </message>
    <message>
        <source>%1 typical</source>
        <extracomment>Under the hero&apos;s date: how a post compares with the tab&apos;s typical (median) post. %1 is a multiple, e.g. &quot;2.3×&quot;: &quot;2.3× typical&quot;.</extracomment>
        <translation>보통의 %1</translation>
    </message>
    <message>
        <source>%1 usual at %2</source>
        <extracomment>Under the hero&apos;s date: how a post compares with what the account&apos;s posts usually have at the same age. %1 is a multiple (&quot;2.3×&quot;), %2 the post&apos;s age in short units (&quot;6h&quot;).</extracomment>
        <translation>%2 기준 평소의 %1</translation>
    </message>
    <message>
        <source>%1 times typical</source>
        <extracomment>What a screen reader says for &quot;2.3× typical&quot;: the post has 2.3 times the views of the tab&apos;s typical (median) post. %1 is the number (&quot;2.3&quot;).</extracomment>
        <translation>보통의 %1배</translation>
    </message>
    <message>
        <source>%1 times usual at %2</source>
        <extracomment>What a screen reader says for &quot;2.3× usual at 6h&quot;: the post has 2.3 times what the account&apos;s posts usually have at that age. %1 is the number (&quot;2.3&quot;), %2 the age in words (&quot;6 hours&quot;).</extracomment>
        <translation>%2 기준 평소의 %1배</translation>
    </message>
    <message>
        <source>%1+×</source>
        <extracomment>A tile&apos;s badge for a multiple of a thousand or more, e.g. &quot;999+×&quot;. %1 is 999 (or -999).</extracomment>
        <translation>%1+배</translation>
    </message>
</context>
<context>
    <name>Notifications</name>
    <message>
        <source>Open post</source>
        <extracomment>The button on a notification of a post taking off.</extracomment>
        <translation>게시물 열기</translation>
    </message>
</context>
<context>
    <name>PanelView</name>
    <message>
        <source>Close history</source>
        <extracomment>Accessible name of the × button, for the page it closes</extracomment>
        <translation>기록 닫기</translation>
    </message>
    <message>
        <source>Close settings</source>
        <extracomment>Accessible name of the × button, for the page it closes</extracomment>
        <translation>설정 닫기</translation>
    </message>
</context>
<context>
    <name>PostGrid</name>
    <message>
        <source>No trial reels in your recent posts. Trial reels show up here when they haven&apos;t been shared to your followers yet.</source>
        <translation>최근 게시물에 체험판 릴스가 없습니다. 아직 팔로워에게 공유되지 않은 체험판 릴스가 여기에 표시됩니다.</translation>
    </message>
    <message>
        <source>No posts found.</source>
        <translation>게시물이 없습니다.</translation>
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
        <translation>Instagram에서 로그인을 받아들이지 않았습니다. 다시 시도해 주세요.</translation>
    </message>
    <message>
        <source>Instagram took too long to answer. Please try again.</source>
        <translation>Instagram의 응답이 너무 늦습니다. 다시 시도해 주세요.</translation>
    </message>
    <message>
        <source>The sign-in service is busy. Please try again in a minute.</source>
        <translation>로그인 서비스가 혼잡합니다. 1분 후에 다시 시도해 주세요.</translation>
    </message>
    <message>
        <source>Too many sign-ins right now, try again in a minute</source>
        <translation>지금은 로그인 요청이 너무 많습니다. 1분 후에 다시 시도해 주세요</translation>
    </message>
    <message>
        <source>Tallywick sign-in</source>
        <translation>Tallywick 로그인</translation>
    </message>
    <message>
        <source>Return to Tallywick</source>
        <translation>Tallywick으로 돌아가기</translation>
    </message>
    <message>
        <source>Not found.</source>
        <translation>찾을 수 없습니다.</translation>
    </message>
    <message>
        <source>This sign-in link isn&apos;t valid. Start the sign-in from Tallywick.</source>
        <translation>유효하지 않은 로그인 링크입니다. Tallywick에서 로그인을 시작하세요.</translation>
    </message>
    <message>
        <source>On to Instagram.</source>
        <translation>Instagram으로 이동합니다.</translation>
    </message>
    <message>
        <source>This sign-in has expired or isn&apos;t valid. Start the sign-in again from Tallywick.</source>
        <translation>로그인이 만료되었거나 유효하지 않습니다. Tallywick에서 로그인을 다시 시작하세요.</translation>
    </message>
    <message>
        <source>Sign-in didn&apos;t finish: %1</source>
        <extracomment>The relay&apos;s page after a sign-in that failed; %1 says why.</extracomment>
        <translation>로그인을 완료하지 못했습니다: %1</translation>
    </message>
    <message>
        <source>Sign-in was cancelled on Instagram.</source>
        <translation>Instagram에서 로그인이 취소되었습니다.</translation>
    </message>
    <message>
        <source>Instagram refused the sign-in.</source>
        <extracomment>%1 is Instagram&apos;s own reason, in Instagram&apos;s words.</extracomment>
        <translation>Instagram에서 로그인을 거부했습니다.</translation>
    </message>
    <message>
        <source>Instagram refused the sign-in: %1</source>
        <translation>Instagram에서 로그인을 거부했습니다: %1</translation>
    </message>
    <message>
        <source>Instagram didn&apos;t send a sign-in code. Please try again.</source>
        <translation>Instagram에서 로그인 코드를 보내지 않았습니다. 다시 시도해 주세요.</translation>
    </message>
    <message>
        <source>Signed in. Tallywick opens now.</source>
        <translation>로그인되었습니다. 이제 Tallywick이 열립니다.</translation>
    </message>
</context>
<context>
    <name>SelectedTab</name>
    <message>
        <source>posted</source>
        <extracomment>The tab of the posts shared to the followers</extracomment>
        <translation>게시됨</translation>
    </message>
    <message>
        <source>trial reels</source>
        <extracomment>The tab of the trial reels (reels shown to non-followers first)</extracomment>
        <translation>체험판 릴스</translation>
    </message>
</context>
<context>
    <name>SettingsView</name>
    <message>
        <source>Works with Creator and Business accounts. Tallywick can only read your posts and their stats.</source>
        <extracomment>Under the sign-in button; Creator and Business are Instagram&apos;s names of account types</extracomment>
        <translation>크리에이터 계정과 비즈니스 계정에서 사용할 수 있습니다. Tallywick은 회원님의 게시물과 통계만 읽을 수 있습니다.</translation>
    </message>
    <message>
        <source>To see your own posts, paste an access token of your Instagram Creator or Business account below. Tallywick can only read your posts and their stats.</source>
        <translation>회원님의 게시물을 보려면 Instagram 크리에이터 계정 또는 비즈니스 계정의 액세스 토큰을 아래에 붙여넣으세요. Tallywick은 회원님의 게시물과 통계만 읽을 수 있습니다.</translation>
    </message>
    <message>
        <source>instagram</source>
        <extracomment>The settings page&apos;s first heading, lower case like the panel&apos;s; the service&apos;s name</extracomment>
        <translation>Instagram</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>취소</translation>
    </message>
    <message>
        <source>How to get an access token</source>
        <translation>액세스 토큰 받는 방법</translation>
    </message>
    <message>
        <source>Sign out</source>
        <translation>로그아웃</translation>
    </message>
    <message>
        <source>Save token</source>
        <translation>토큰 저장</translation>
    </message>
    <message>
        <source>Open at login</source>
        <translation>로그인 시 열기</translation>
    </message>
    <message>
        <source>Paste a token</source>
        <extracomment>Placeholder of the field an access token is pasted into</extracomment>
        <translation>토큰 붙여넣기</translation>
    </message>
    <message>
        <source>Access token</source>
        <translation>액세스 토큰</translation>
    </message>
    <message>
        <source>Notify me when a post takes off</source>
        <translation>게시물이 급상승하면 알림 받기</translation>
    </message>
    <message>
        <source>Increase contrast</source>
        <translation>대비 높이기</translation>
    </message>
    <message>
        <source>On anyway while the desktop asks for high contrast</source>
        <translation>데스크톱에서 고대비를 사용하는 동안에는 항상 켜져 있습니다</translation>
    </message>
    <message>
        <source>History cleared</source>
        <translation>기록 삭제됨</translation>
    </message>
    <message>
        <source>Clear history</source>
        <translation>기록 삭제</translation>
    </message>
    <message>
        <source>Refreshes every 15 minutes. Hover a post to see its numbers up top; click to open it.</source>
        <translation>15분마다 새로고침됩니다. 게시물에 포인터를 올리면 위쪽에 수치가 표시되고, 클릭하면 게시물이 열립니다.</translation>
    </message>
    <message>
        <source>Tallywick %1</source>
        <extracomment>The last line of the settings page; %1 is the version, &quot;1.4.0&quot;</extracomment>
        <translation>Tallywick %1</translation>
    </message>
    <message>
        <source>Log in with Instagram</source>
        <extracomment>The sign-in button across the settings page</extracomment>
        <translation>Instagram으로 로그인</translation>
    </message>
    <message>
        <source>Waiting for Instagram…</source>
        <extracomment>The sign-in button while the browser&apos;s sign-in runs</extracomment>
        <translation>Instagram 응답 대기 중…</translation>
    </message>
    <message>
        <source>Signed in as @%1</source>
        <extracomment>%1 is the Instagram account&apos;s name, shown after an @</extracomment>
        <translation>@%1 계정으로 로그인됨</translation>
    </message>
    <message>
        <source>Waiting…</source>
        <extracomment>The &quot;Log in again&quot; button while the browser&apos;s sign-in runs; short, it keeps the button&apos;s place</extracomment>
        <translation>대기 중…</translation>
    </message>
    <message>
        <source>Log in again</source>
        <translation>다시 로그인</translation>
    </message>
    <message>
        <source>Hide token option</source>
        <translation>토큰 입력 숨기기</translation>
    </message>
    <message>
        <source>Use an access token instead</source>
        <translation>대신 액세스 토큰 사용</translation>
    </message>
</context>
<context>
    <name>SignIn</name>
    <message>
        <source>Sign-in isn&apos;t set up in this build. Paste an access token instead.</source>
        <translation>이 빌드에는 로그인이 설정되어 있지 않습니다. 대신 액세스 토큰을 붙여넣으세요.</translation>
    </message>
    <message>
        <source>Couldn&apos;t open the sign-in window.</source>
        <translation>로그인 창을 열 수 없습니다.</translation>
    </message>
    <message>
        <source>Sign-in didn&apos;t match. Please try again.</source>
        <translation>로그인 정보가 일치하지 않습니다. 다시 시도해 주세요.</translation>
    </message>
    <message>
        <source>Sign-in didn&apos;t return a token.</source>
        <translation>로그인 후 토큰을 받지 못했습니다.</translation>
    </message>
</context>
<context>
    <name>SkipRates</name>
    <message>
        <source>%1 skip</source>
        <extracomment>On a reel&apos;s tile: the share of viewers who swiped it away in its first seconds. %1 is a percentage (&quot;35%&quot;).</extracomment>
        <translation>%1 건너뜀</translation>
    </message>
</context>
<context>
    <name>Spinner</name>
    <message>
        <source>Loading</source>
        <extracomment>Spoken name of the spinner while the numbers refresh</extracomment>
        <translation>불러오는 중</translation>
    </message>
</context>
<context>
    <name>StoredToken</name>
    <message>
        <source>Couldn&apos;t store the token: no keyring is available. Start your desktop&apos;s keyring (Secret Service) and try again.</source>
        <translation>사용할 수 있는 키링이 없어 토큰을 저장할 수 없습니다. 데스크톱의 키링(Secret Service)을 시작한 후 다시 시도하세요.</translation>
    </message>
    <message>
        <source>Couldn&apos;t remove the token: no keyring is available. Start your desktop&apos;s keyring (Secret Service) and try again.</source>
        <translation>사용할 수 있는 키링이 없어 토큰을 삭제할 수 없습니다. 데스크톱의 키링(Secret Service)을 시작한 후 다시 시도하세요.</translation>
    </message>
    <message>
        <source>That is too long to be an access token. Copy just the token and paste it again.</source>
        <translation>액세스 토큰이라고 하기에는 너무 깁니다. 토큰만 복사해서 다시 붙여넣으세요.</translation>
    </message>
    <message>
        <source>Couldn&apos;t store the token: the keyring is not answering. Restart your desktop&apos;s keyring (Secret Service) and try again.</source>
        <translation>키링이 응답하지 않아 토큰을 저장할 수 없습니다. 데스크톱의 키링(Secret Service)을 다시 시작한 후 다시 시도하세요.</translation>
    </message>
    <message>
        <source>Couldn&apos;t remove the token: the keyring is not answering. Restart your desktop&apos;s keyring (Secret Service) and try again.</source>
        <translation>키링이 응답하지 않아 토큰을 삭제할 수 없습니다. 데스크톱의 키링(Secret Service)을 다시 시작한 후 다시 시도하세요.</translation>
    </message>
    <message>
        <source>Instagram didn&apos;t accept that token: copy the whole token and paste it again, or make a new one. Instagram said: %1</source>
        <extracomment>%1 is Instagram&apos;s own reason, in Instagram&apos;s words (often English).</extracomment>
        <translation>Instagram에서 이 토큰을 받아들이지 않았으니 토큰 전체를 복사해서 다시 붙여넣거나 새 토큰을 만드세요. Instagram 메시지: %1</translation>
    </message>
    <message>
        <source>The input is larger than 64 KiB, which no access token is.</source>
        <translation>입력이 64KiB를 넘어 액세스 토큰일 수 없습니다.</translation>
    </message>
    <message>
        <source>The input holds a NUL byte, which no access token does.</source>
        <translation>입력에 NUL 바이트가 있어 액세스 토큰일 수 없습니다.</translation>
    </message>
    <message>
        <source>The input is not UTF-8 text.</source>
        <translation>입력이 UTF-8 텍스트가 아닙니다.</translation>
    </message>
    <message>
        <source>The input has more than one line; give only the token.</source>
        <translation>입력이 여러 줄이니 토큰만 입력하세요.</translation>
    </message>
</context>
<context>
    <name>SummaryBar</name>
    <message>
        <source>updated %1</source>
        <extracomment>Spoken: how old the numbers are; %1 is &quot;5m ago&quot;</extracomment>
        <translation>%1 업데이트됨</translation>
    </message>
    <message numerus="yes">
        <source>%1 views</source>
        <extracomment>Summary bar: the tab&apos;s views added up; %1 is the number as shown (&quot;1.2M&quot;)</extracomment>
        <translation>
            <numerusform>조회수 %1회</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 likes</source>
        <extracomment>Summary bar: the tab&apos;s likes added up; %1 is the number as shown (&quot;1.2M&quot;)</extracomment>
        <translation>
            <numerusform>좋아요 %1개</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 typ.</source>
        <extracomment>Summary bar, where room is short: &quot;typical&quot; cut short; %1 is the median post&apos;s number (&quot;12K&quot;)</extracomment>
        <translation>보통 %1</translation>
    </message>
    <message>
        <source>%1 typical</source>
        <extracomment>Summary bar: the number of the account&apos;s median (typical) post, &quot;12K typical&quot;; a word or two</extracomment>
        <translation>보통 %1</translation>
    </message>
    <message>
        <source>%1 best</source>
        <extracomment>Summary bar: the number of the tab&apos;s best post, &quot;48K best&quot;; one short word</extracomment>
        <translation>최고 %1</translation>
    </message>
    <message>
        <source>%1/wk</source>
        <extracomment>Summary bar, where room is short: the follower change this week; %1 is &quot;+212&quot;</extracomment>
        <translation>%1/주</translation>
    </message>
    <message>
        <source>%1 this week</source>
        <extracomment>Summary bar: the follower change over the last seven days; %1 is &quot;+212&quot;</extracomment>
        <translation>이번 주 %1</translation>
    </message>
    <message>
        <source>%1/day</source>
        <extracomment>Summary bar, where room is short: the follower change today; %1 is &quot;+40&quot;</extracomment>
        <translation>%1/일</translation>
    </message>
    <message>
        <source>%1 today</source>
        <extracomment>Summary bar: the follower change today; %1 is &quot;+40&quot;</extracomment>
        <translation>오늘 %1</translation>
    </message>
</context>
<context>
    <name>TextSizeChoice</name>
    <message>
        <source>Text size</source>
        <extracomment>Settings row label, followed by the three sizes</extracomment>
        <translation>글자 크기</translation>
    </message>
    <message>
        <source>Large</source>
        <extracomment>A text size, on a small button after &quot;Default&quot;; one short word</extracomment>
        <translation>크게</translation>
    </message>
    <message>
        <source>Larger</source>
        <extracomment>A text size, on a small button after &quot;Large&quot;; one short word</extracomment>
        <translation>더 크게</translation>
    </message>
    <message>
        <source>Default</source>
        <extracomment>The standard text size, on a small button; one short word</extracomment>
        <translation>기본</translation>
    </message>
</context>
<context>
    <name>Tile</name>
    <message numerus="yes">
        <source>%1 views</source>
        <extracomment>Spoken: a tile&apos;s number; %1 is the number as shown (&quot;48K&quot;)</extracomment>
        <translation>
            <numerusform>조회수 %1회</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 likes</source>
        <extracomment>Spoken: a tile&apos;s number; %1 is the number as shown (&quot;48K&quot;)</extracomment>
        <translation>
            <numerusform>좋아요 %1개</numerusform>
        </translation>
    </message>
    <message>
        <source>trial reel</source>
        <translation>체험판 릴스</translation>
    </message>
    <message>
        <source>reel</source>
        <translation>릴스</translation>
    </message>
    <message>
        <source>carousel</source>
        <extracomment>A post of several pictures or videos</extracomment>
        <translation>슬라이드 게시물</translation>
    </message>
    <message>
        <source>photo</source>
        <translation>사진</translation>
    </message>
    <message>
        <source>post</source>
        <translation>게시물</translation>
    </message>
</context>
<context>
    <name>TopBar</name>
    <message>
        <source>Close settings</source>
        <extracomment>Accessible name of the × button while the settings page is open</extracomment>
        <translation>설정 닫기</translation>
    </message>
    <message>
        <source>More</source>
        <extracomment>Accessible name of the ··· button that opens the menu</extracomment>
        <translation>더 보기</translation>
    </message>
    <message>
        <source>Tallywick menu</source>
        <translation>Tallywick 메뉴</translation>
    </message>
    <message>
        <source>waiting for Instagram…</source>
        <extracomment>Top bar caption while the browser&apos;s sign-in runs</extracomment>
        <translation>Instagram 응답 대기 중…</translation>
    </message>
    <message>
        <source>demo data · log in with instagram</source>
        <extracomment>Top bar caption over the demo numbers; a click on it opens the sign-in. &quot; · &quot; parts the two halves, read as a pause</extracomment>
        <translation>데모 데이터 · Instagram으로 로그인</translation>
    </message>
    <message>
        <source>signed in, waiting for Instagram</source>
        <extracomment>Top bar caption: signed in, the account&apos;s name has not arrived yet</extracomment>
        <translation>로그인됨, Instagram 응답 대기 중</translation>
    </message>
</context>
<context>
    <name>TrayItem</name>
    <message>
        <source>%1 (demo)</source>
        <extracomment>The tray&apos;s tooltip while no account is signed in: %1 is a made-up count such as &quot;13K&quot;.</extracomment>
        <translation>%1 (데모)</translation>
    </message>
    <message>
        <source>Tallywick %1</source>
        <extracomment>The tray&apos;s tooltip: the app&apos;s name and the newest post&apos;s count (&quot;Tallywick 48K&quot;).</extracomment>
        <translation>Tallywick %1</translation>
    </message>
    <message>
        <source>Open Panel</source>
        <translation>패널 열기</translation>
    </message>
</context>
</TS>
