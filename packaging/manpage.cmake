# Writes the man page tallywick.1 from what `tallywick --help` prints, so that the options and the
# environment variables are written down once, in LaunchMode::usage().
#   cmake -DTALLYWICK=path/to/tallywick -DVERSION=0.1.0 -DOUTPUT=tallywick.1 -P manpage.cmake
cmake_minimum_required(VERSION 3.25)

# Text as roff shows it: backslashes and hyphens escaped, no line taken for a request.
function(roff_text out text)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  if(text MATCHES "^[.']")
    set(text "\\&${text}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# A sanitizer build's binary must not fail the build over what it keeps at exit.
set(ENV{ASAN_OPTIONS} "detect_leaks=0")
execute_process(COMMAND "${TALLYWICK}" --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${TALLYWICK} --help: ${status}")
endif()
# One list item a line; a semicolon would split an item.
string(REPLACE ";" "\\;" help "${help}")
string(REPLACE "\n" ";" lines "${help}")

set(synopsis "")
set(description "")
set(options "")
set(environment "")
set(section description)
foreach(line IN LISTS lines)
  if(line MATCHES "^Usage: tallywick (.*)$")
    roff_text(synopsis "${CMAKE_MATCH_1}")
  elseif(line STREQUAL "")
    if(section STREQUAL "description")
      set(section options)
    endif()
  elseif(line STREQUAL "Environment:")
    set(section environment)
  elseif(section STREQUAL "description")
    roff_text(text "${line}")
    string(APPEND description "${text}\n")
  elseif(line MATCHES "^  ([^ ].*)$")
    # A term, then its description after a run of spaces, or on the lines below.
    set(item "${CMAKE_MATCH_1}")
    set(term "${item}")
    set(text "")
    if(item MATCHES "^(.*[^ ])  +([^ ].*)$")
      set(term "${CMAKE_MATCH_1}")
      set(text "${CMAKE_MATCH_2}")
    elseif(item MATCHES "^([A-Z_]+) +([^ ].*)$")
      set(term "${CMAKE_MATCH_1}")
      set(text "${CMAKE_MATCH_2}")
    endif()
    roff_text(term "${term}")
    roff_text(text "${text}")
    set(entry ".TP\n.B ${term}\n")
    if(NOT text STREQUAL "")
      string(APPEND entry "${text}\n")
    endif()
    string(APPEND ${section} "${entry}")
  elseif(line MATCHES "^ +([^ ].*)$")
    roff_text(text "${CMAKE_MATCH_1}")
    string(APPEND ${section} "${text}\n")
  endif()
endforeach()
if(synopsis STREQUAL "" OR options STREQUAL "" OR environment STREQUAL "")
  message(FATAL_ERROR "`${TALLYWICK} --help` printed no synopsis, options or environment")
endif()

file(WRITE "${OUTPUT}" ".\\\" Generated from `tallywick --help` by packaging/manpage.cmake.
.TH TALLYWICK 1 \"\" \"Tallywick ${VERSION}\" \"User Commands\"
.SH NAME
tallywick \\- your newest Instagram post's numbers in the tray
.SH SYNOPSIS
.B tallywick
${synopsis}
.SH DESCRIPTION
${description}.PP
The token lives in the desktop's keyring (Secret Service); a running Tallywick also answers
\\fBtallywick:\\fR links, the end of a web sign-in, which the desktop hands to it.
.SH OPTIONS
${options}.SH ENVIRONMENT
${environment}.SH FILES
.TP
.I $XDG_CONFIG_HOME/Tallywick/Tallywick.conf
settings
.TP
.I $XDG_CACHE_HOME/Tallywick/
thumbnails and snapshot.json, the last refresh, which \\fB\\-\\-headline\\fR and
\\fBtallywick\\-headline\\fR read
.TP
.I $XDG_STATE_HOME/Tallywick/Tallywick.log
the diagnostic log of the Graph API requests and refreshes
.SH EXIT STATUS
0 on success, 1 when a mode fails (a picture or a token that cannot be stored), 2 for an unknown option.
.SH SEE ALSO
.BR secret-tool (1),
.BR xdg-open (1);
how to get an access token: /usr/share/doc/tallywick/token.md
")
