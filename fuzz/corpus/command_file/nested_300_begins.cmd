Begin b0 x0
Begin b1 x1
Begin b2 x2
Begin b3 x3
Begin b4 x4
Begin b5 x5
Begin b6 x6
Begin b7 x7
Begin b8 x8
Begin b9 x9
Begin b10 x10
Begin b11 x11
Begin b12 x12
Begin b13 x13
Begin b14 x14
Begin b15 x15
Begin b16 x16
Begin b17 x17
Begin b18 x18
Begin b19 x19
Begin b20 x20
Begin b21 x21
Begin b22 x22
Begin b23 x23
Begin b24 x24
Begin b25 x25
Begin b26 x26
Begin b27 x27
Begin b28 x28
Begin b29 x29
Begin b30 x30
Begin b31 x31
Begin b32 x32
Begin b33 x33
Begin b34 x34
Begin b35 x35
Begin b36 x36
Begin b37 x37
Begin b38 x38
Begin b39 x39
Begin b40 x40
Begin b41 x41
Begin b42 x42
Begin b43 x43
Begin b44 x44
Begin b45 x45
Begin b46 x46
Begin b47 x47
Begin b48 x48
Begin b49 x49
Begin b50 x50
Begin b51 x51
Begin b52 x52
Begin b53 x53
Begin b54 x54
Begin b55 x55
Begin b56 x56
Begin b57 x57
Begin b58 x58
Begin b59 x59
Begin b60 x60
Begin b61 x61
Begin b62 x62
Begin b63 x63
Begin b64 x64
Begin b65 x65
Begin b66 x66
Begin b67 x67
Begin b68 x68
Begin b69 x69
Begin b70 x70
Begin b71 x71
Begin b72 x72
Begin b73 x73
Begin b74 x74
Begin b75 x75
Begin b76 x76
Begin b77 x77
Begin b78 x78
Begin b79 x79
Begin b80 x80
Begin b81 x81
Begin b82 x82
Begin b83 x83
Begin b84 x84
Begin b85 x85
Begin b86 x86
Begin b87 x87
Begin b88 x88
Begin b89 x89
Begin b90 x90
Begin b91 x91
Begin b92 x92
Begin b93 x93
Begin b94 x94
Begin b95 x95
Begin b96 x96
Begin b97 x97
Begin b98 x98
Begin b99 x99
Begin b100 x100
Begin b101 x101
Begin b102 x102
Begin b103 x103
Begin b104 x104
Begin b105 x105
Begin b106 x106
Begin b107 x107
Begin b108 x108
Begin b109 x109
Begin b110 x110
Begin b111 x111
Begin b112 x112
Begin b113 x113
Begin b114 x114
Begin b115 x115
Begin b116 x116
Begin b117 x117
Begin b118 x118
Begin b119 x119
Begin b120 x120
Begin b121 x121
Begin b122 x122
Begin b123 x123
Begin b124 x124
Begin b125 x125
Begin b126 x126
Begin b127 x127
Begin b128 x128
Begin b129 x129
Begin b130 x130
Begin b131 x131
Begin b132 x132
Begin b133 x133
Begin b134 x134
Begin b135 x135
Begin b136 x136
Begin b137 x137
Begin b138 x138
Begin b139 x139
Begin b140 x140
Begin b141 x141
Begin b142 x142
Begin b143 x143
Begin b144 x144
Begin b145 x145
Begin b146 x146
Begin b147 x147
Begin b148 x148
Begin b149 x149
Begin b150 x150
Begin b151 x151
Begin b152 x152
Begin b153 x153
Begin b154 x154
Begin b155 x155
Begin b156 x156
Begin b157 x157
Begin b158 x158
Begin b159 x159
Begin b160 x160
Begin b161 x161
Begin b162 x162
Begin b163 x163
Begin b164 x164
Begin b165 x165
Begin b166 x166
Begin b167 x167
Begin b168 x168
Begin b169 x169
Begin b170 x170
Begin b171 x171
Begin b172 x172
Begin b173 x173
Begin b174 x174
Begin b175 x175
Begin b176 x176
Begin b177 x177
Begin b178 x178
Begin b179 x179
Begin b180 x180
Begin b181 x181
Begin b182 x182
Begin b183 x183
Begin b184 x184
Begin b185 x185
Begin b186 x186
Begin b187 x187
Begin b188 x188
Begin b189 x189
Begin b190 x190
Begin b191 x191
Begin b192 x192
Begin b193 x193
Begin b194 x194
Begin b195 x195
Begin b196 x196
Begin b197 x197
Begin b198 x198
Begin b199 x199
Begin b200 x200
Begin b201 x201
Begin b202 x202
Begin b203 x203
Begin b204 x204
Begin b205 x205
Begin b206 x206
Begin b207 x207
Begin b208 x208
Begin b209 x209
Begin b210 x210
Begin b211 x211
Begin b212 x212
Begin b213 x213
Begin b214 x214
Begin b215 x215
Begin b216 x216
Begin b217 x217
Begin b218 x218
Begin b219 x219
Begin b220 x220
Begin b221 x221
Begin b222 x222
Begin b223 x223
Begin b224 x224
Begin b225 x225
Begin b226 x226
Begin b227 x227
Begin b228 x228
Begin b229 x229
Begin b230 x230
Begin b231 x231
Begin b232 x232
Begin b233 x233
Begin b234 x234
Begin b235 x235
Begin b236 x236
Begin b237 x237
Begin b238 x238
Begin b239 x239
Begin b240 x240
Begin b241 x241
Begin b242 x242
Begin b243 x243
Begin b244 x244
Begin b245 x245
Begin b246 x246
Begin b247 x247
Begin b248 x248
Begin b249 x249
Begin b250 x250
Begin b251 x251
Begin b252 x252
Begin b253 x253
Begin b254 x254
Begin b255 x255
Begin b256 x256
Begin b257 x257
Begin b258 x258
Begin b259 x259
Begin b260 x260
Begin b261 x261
Begin b262 x262
Begin b263 x263
Begin b264 x264
Begin b265 x265
Begin b266 x266
Begin b267 x267
Begin b268 x268
Begin b269 x269
Begin b270 x270
Begin b271 x271
Begin b272 x272
Begin b273 x273
Begin b274 x274
Begin b275 x275
Begin b276 x276
Begin b277 x277
Begin b278 x278
Begin b279 x279
Begin b280 x280
Begin b281 x281
Begin b282 x282
Begin b283 x283
Begin b284 x284
Begin b285 x285
Begin b286 x286
Begin b287 x287
Begin b288 x288
Begin b289 x289
Begin b290 x290
Begin b291 x291
Begin b292 x292
Begin b293 x293
Begin b294 x294
Begin b295 x295
Begin b296 x296
Begin b297 x297
Begin b298 x298
Begin b299 x299
echo $1
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
EndBegin tail
