# One reference comparison of a GLUT program, run by ctest as
#   cmake -DNAME=... -DMARBEC=... -DOSMESA=... -DEXTENSION=.png|.ppm -DCOMPARE=...
#         -DOUT=... -DLIMITS="--max-mae M --max-over P --min-psnr D" -P compare.cmake
# Runs the program built on marbec-glut off screen and the same program built
# on the OSMesa shim, each writing its one frame, then holds the pictures'
# difference under the program's limits.  The pictures and their difference
# stay in OUT.
foreach(var NAME MARBEC OSMESA EXTENSION COMPARE OUT LIMITS)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "compare.cmake: ${var} is not set")
  endif()
endforeach()
file(MAKE_DIRECTORY ${OUT})
set(marbec_image ${OUT}/${NAME}-marbec${EXTENSION})
set(osmesa_image ${OUT}/${NAME}-osmesa.ppm)
file(REMOVE ${marbec_image} ${osmesa_image})

execute_process(COMMAND ${CMAKE_COMMAND} -E env MARBEC_GLUT_OFFSCREEN=1 MARBEC_GLUT_FRAMES=1
                        MARBEC_GLUT_OUTPUT=${marbec_image} ${MARBEC} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NAME}: the program on marbec-glut failed (${status})")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env MARBEC_GLUT_OUTPUT=${osmesa_image} ${OSMESA}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NAME}: the program on OSMesa failed (${status})")
endif()

separate_arguments(limits UNIX_COMMAND "${LIMITS}")
execute_process(COMMAND ${COMPARE} --diff ${OUT}/${NAME}-diff.ppm ${limits} ${marbec_image} ${osmesa_image}
                RESULT_VARIABLE status OUTPUT_VARIABLE report)
message("${NAME}: ${report}limits: ${LIMITS}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NAME}: the pictures differ more than the limits allow; see ${OUT}")
endif()
