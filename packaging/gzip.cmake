# gzip -9n: the same bytes for the same input, without the file's name or time.
#   cmake -DINPUT=file -DOUTPUT=file.gz -P gzip.cmake
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND gzip -9 -n -c "${INPUT}" OUTPUT_FILE "${OUTPUT}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip ${INPUT}: ${status}")
endif()
