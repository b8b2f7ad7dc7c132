BeginMacro m0
BeginMacro m1
BeginMacro m2
BeginMacro m3
BeginMacro m4
BeginMacro m5
BeginMacro m6
BeginMacro m7
BeginMacro m8
BeginMacro m9
BeginMacro m10
BeginMacro m11
BeginMacro m12
BeginMacro m13
BeginMacro m14
BeginMacro m15
BeginMacro m16
BeginMacro m17
BeginMacro m18
BeginMacro m19
BeginMacro m20
BeginMacro m21
BeginMacro m22
BeginMacro m23
BeginMacro m24
BeginMacro m25
BeginMacro m26
BeginMacro m27
BeginMacro m28
BeginMacro m29
BeginMacro m30
BeginMacro m31
BeginMacro m32
BeginMacro m33
BeginMacro m34
BeginMacro m35
BeginMacro m36
BeginMacro m37
BeginMacro m38
BeginMacro m39
BeginMacro m40
BeginMacro m41
BeginMacro m42
BeginMacro m43
BeginMacro m44
BeginMacro m45
BeginMacro m46
BeginMacro m47
BeginMacro m48
BeginMacro m49
BeginMacro m50
BeginMacro m51
BeginMacro m52
BeginMacro m53
BeginMacro m54
BeginMacro m55
BeginMacro m56
BeginMacro m57
BeginMacro m58
BeginMacro m59
BeginMacro m60
BeginMacro m61
BeginMacro m62
BeginMacro m63
BeginMacro m64
BeginMacro m65
BeginMacro m66
BeginMacro m67
BeginMacro m68
BeginMacro m69
BeginMacro m70
BeginMacro m71
BeginMacro m72
BeginMacro m73
BeginMacro m74
BeginMacro m75
BeginMacro m76
BeginMacro m77
BeginMacro m78
BeginMacro m79
BeginMacro m80
BeginMacro m81
BeginMacro m82
BeginMacro m83
BeginMacro m84
BeginMacro m85
BeginMacro m86
BeginMacro m87
BeginMacro m88
BeginMacro m89
BeginMacro m90
BeginMacro m91
BeginMacro m92
BeginMacro m93
BeginMacro m94
BeginMacro m95
BeginMacro m96
BeginMacro m97
BeginMacro m98
BeginMacro m99
BeginMacro m100
BeginMacro m101
BeginMacro m102
BeginMacro m103
BeginMacro m104
BeginMacro m105
BeginMacro m106
BeginMacro m107
BeginMacro m108
BeginMacro m109
BeginMacro m110
BeginMacro m111
BeginMacro m112
BeginMacro m113
BeginMacro m114
BeginMacro m115
BeginMacro m116
BeginMacro m117
BeginMacro m118
BeginMacro m119
BeginMacro m120
BeginMacro m121
BeginMacro m122
BeginMacro m123
BeginMacro m124
BeginMacro m125
BeginMacro m126
BeginMacro m127
BeginMacro m128
BeginMacro m129
BeginMacro m130
BeginMacro m131
BeginMacro m132
BeginMacro m133
BeginMacro m134
BeginMacro m135
BeginMacro m136
BeginMacro m137
BeginMacro m138
BeginMacro m139
BeginMacro m140
BeginMacro m141
BeginMacro m142
BeginMacro m143
BeginMacro m144
BeginMacro m145
BeginMacro m146
BeginMacro m147
BeginMacro m148
BeginMacro m149
BeginMacro m150
BeginMacro m151
BeginMacro m152
BeginMacro m153
BeginMacro m154
BeginMacro m155
BeginMacro m156
BeginMacro m157
BeginMacro m158
BeginMacro m159
BeginMacro m160
BeginMacro m161
BeginMacro m162
BeginMacro m163
BeginMacro m164
BeginMacro m165
BeginMacro m166
BeginMacro m167
BeginMacro m168
BeginMacro m169
BeginMacro m170
BeginMacro m171
BeginMacro m172
BeginMacro m173
BeginMacro m174
BeginMacro m175
BeginMacro m176
BeginMacro m177
BeginMacro m178
BeginMacro m179
BeginMacro m180
BeginMacro m181
BeginMacro m182
BeginMacro m183
BeginMacro m184
BeginMacro m185
BeginMacro m186
BeginMacro m187
BeginMacro m188
BeginMacro m189
BeginMacro m190
BeginMacro m191
BeginMacro m192
BeginMacro m193
BeginMacro m194
BeginMacro m195
BeginMacro m196
BeginMacro m197
BeginMacro m198
BeginMacro m199
BeginMacro m200
BeginMacro m201
BeginMacro m202
BeginMacro m203
BeginMacro m204
BeginMacro m205
BeginMacro m206
BeginMacro m207
BeginMacro m208
BeginMacro m209
BeginMacro m210
BeginMacro m211
BeginMacro m212
BeginMacro m213
BeginMacro m214
BeginMacro m215
BeginMacro m216
BeginMacro m217
BeginMacro m218
BeginMacro m219
BeginMacro m220
BeginMacro m221
BeginMacro m222
BeginMacro m223
BeginMacro m224
BeginMacro m225
BeginMacro m226
BeginMacro m227
BeginMacro m228
BeginMacro m229
BeginMacro m230
BeginMacro m231
BeginMacro m232
BeginMacro m233
BeginMacro m234
BeginMacro m235
BeginMacro m236
BeginMacro m237
BeginMacro m238
BeginMacro m239
BeginMacro m240
BeginMacro m241
BeginMacro m242
BeginMacro m243
BeginMacro m244
BeginMacro m245
BeginMacro m246
BeginMacro m247
BeginMacro m248
BeginMacro m249
BeginMacro m250
BeginMacro m251
BeginMacro m252
BeginMacro m253
BeginMacro m254
BeginMacro m255
BeginMacro m256
BeginMacro m257
BeginMacro m258
BeginMacro m259
BeginMacro m260
BeginMacro m261
BeginMacro m262
BeginMacro m263
BeginMacro m264
BeginMacro m265
BeginMacro m266
BeginMacro m267
BeginMacro m268
BeginMacro m269
BeginMacro m270
BeginMacro m271
BeginMacro m272
BeginMacro m273
BeginMacro m274
BeginMacro m275
BeginMacro m276
BeginMacro m277
BeginMacro m278
BeginMacro m279
BeginMacro m280
BeginMacro m281
BeginMacro m282
BeginMacro m283
BeginMacro m284
BeginMacro m285
BeginMacro m286
BeginMacro m287
BeginMacro m288
BeginMacro m289
BeginMacro m290
BeginMacro m291
BeginMacro m292
BeginMacro m293
BeginMacro m294
BeginMacro m295
BeginMacro m296
BeginMacro m297
BeginMacro m298
BeginMacro m299
echo inside
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
EndMacro
